#pragma once

// The byte layout of the data file: little-endian int32 and float64, dates as status plus day
// value, length-prefixed strings and list counts. Strings are UTF-8 in memory; on disk a string
// is Windows-1252 when every character has such a byte, else 16-bit characters behind the
// 0xFF 0xFFFE marker.
//
// The reader works on the whole file in memory, so it always knows how much is left: a length or
// a size that claims more than the rest of the file ends the reading as a short file instead of
// asking for a huge buffer.

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/CalendarDateTime.h"

// The file ended before the item being read was complete.
class ArchiveEndOfFile : public std::runtime_error {
public:
    ArchiveEndOfFile() : std::runtime_error("the data file ends early") {}
};

// The bytes cannot be what a writer of the format produced (for example a string too long for
// the format).
class ArchiveFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ArchiveReader {
public:
    explicit ArchiveReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    explicit ArchiveReader(std::string_view bytes)
        : bytes_(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size())
    {
    }

    std::int32_t ReadInt32();
    double ReadFloat64();
    // A status other than valid, invalid or null reads as invalid and is counted.
    CalendarDateTime ReadDate();
    std::string ReadString();  // UTF-8
    std::uint32_t ReadCount();
    std::vector<std::uint8_t> ReadBytes(std::size_t count);

    std::size_t Position() const { return position_; }
    std::size_t Remaining() const { return bytes_.size() - position_; }
    bool AtEnd() const { return Remaining() == 0; }
    // How many dates so far had a status that no writer makes.
    std::size_t UnknownStatuses() const { return unknownStatuses_; }
    // The bytes from an earlier position up to the current one, exactly as stored.
    std::string StoredSince(std::size_t start) const;

private:
    const std::uint8_t* Take(std::size_t count);
    std::uint8_t ReadUInt8();
    std::uint16_t ReadUInt16();
    std::uint32_t ReadUInt32();
    std::uint32_t ReadLength(bool allowWideMarker, bool& wide);

    std::span<const std::uint8_t> bytes_;
    std::size_t position_ = 0;
    std::size_t unknownStatuses_ = 0;
};

class ArchiveWriter {
public:
    void WriteInt32(std::int32_t value);
    void WriteFloat64(double value);
    void WriteDate(const CalendarDateTime& date);
    void WriteString(std::string_view utf8);
    void WriteCount(std::uint32_t count);
    void WriteBytes(std::span<const std::uint8_t> bytes);
    // Bytes that already are a stored item (for example a string kept in its original form).
    void WriteStored(std::string_view stored);

    // Room for this many bytes in all, so that a large file is not copied as it grows.
    void Reserve(std::size_t size) { bytes_.reserve(size); }

    const std::string& Bytes() const { return bytes_; }
    std::string TakeBytes() { return std::move(bytes_); }

private:
    void WriteUInt16(std::uint16_t value);
    void WriteUInt32(std::uint32_t value);
    void WriteLength(std::uint32_t length);
    void WriteSingleByte(std::string_view bytes);

    std::string bytes_;
};
