/*
 * Reads and writes the basic items of the data file over one run of bytes. In the reader every
 * item comes out of Take, which alone checks the remaining length and moves the position, so items
 * must be asked for in the order they were written. The writer only appends to its buffer. Both
 * sides share the escape values below, so a change to a length or count form must be made in both.
 */
#include "calendar/core/datafile/Archive.h"

#include <bit>
#include <cstring>
#include <limits>
#include <optional>

#include "platform/base/Cp1252.h"

// The 32-bit and floating-point values are copied with memcpy in the machine's own byte order,
// which matches the file only on such a machine.
static_assert(std::endian::native == std::endian::little, "the data file is little-endian");

namespace {

// A length up to 254 takes one byte; 0xFF says that a 16-bit field follows, where 0xFFFE marks
// 16-bit text and 0xFFFF says that a 32-bit length follows.
constexpr std::uint8_t kLongLength = 0xFF;
constexpr std::uint16_t kWideMarker = 0xFFFE;
constexpr std::uint16_t kLongerLength = 0xFFFF;
constexpr std::uint32_t kReplacementCharacter = 0xFFFD;

std::string Utf16ToUtf8(const std::uint8_t* units, std::size_t count)
{
    std::string out;
    out.reserve(count);
    auto unitAt = [units](std::size_t i) {
        return static_cast<std::uint16_t>(units[2 * i] | (units[2 * i + 1] << 8));
    };
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint16_t unit = unitAt(i);
        char32_t cp = unit;
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < count && unitAt(i + 1) >= 0xDC00 &&
            unitAt(i + 1) <= 0xDFFF) {
            // Each half carries ten bits: 0xD83D 0xDE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            // The index then steps over the second half.
            cp = 0x10000 + ((char32_t{unit} - 0xD800) << 10) + (unitAt(i + 1) - 0xDC00u);
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            // A lone half of a pair has no character; the rest of the string stays readable.
            cp = kReplacementCharacter;
        }
        out += CodePointToUtf8(cp);
    }
    return out;
}

std::u16string CodePointsToUtf16(const std::u32string& codePoints)
{
    std::u16string out;
    out.reserve(codePoints.size());
    for (const char32_t cp : codePoints) {
        if (cp >= 0x10000) {
            out += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return out;
}

// Plain ASCII is the same in UTF-8 and Windows-1252, and it is most of what the file holds.
bool IsAscii(std::string_view text)
{
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    }
    return true;
}

std::uint32_t CheckedLength(std::size_t length)
{
    // A plain cast would drop the upper bits and store a prefix shorter than the string.
    if (length > std::numeric_limits<std::uint32_t>::max()) {
        throw ArchiveFormatError("a string is too long for the data file");
    }
    return static_cast<std::uint32_t>(length);
}

}  // namespace

const std::uint8_t* ArchiveReader::Take(std::size_t count)
{
    // Checked before the position moves, so a refused request leaves it where it was. The pointer
    // goes into the caller's bytes, which the reader does not own and which must outlive it.
    if (count > Remaining()) throw ArchiveEndOfFile();
    const std::uint8_t* start = bytes_.data() + position_;
    position_ += count;
    return start;
}

std::uint8_t ArchiveReader::ReadUInt8() { return *Take(1); }

std::uint16_t ArchiveReader::ReadUInt16()
{
    const std::uint8_t* p = Take(2);
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t ArchiveReader::ReadUInt32()
{
    std::uint32_t value = 0;
    std::memcpy(&value, Take(4), sizeof value);
    return value;
}

std::int32_t ArchiveReader::ReadInt32() { return static_cast<std::int32_t>(ReadUInt32()); }

double ArchiveReader::ReadFloat64()
{
    double value = 0;
    std::memcpy(&value, Take(8), sizeof value);
    return value;
}

CalendarDateTime ArchiveReader::ReadDate()
{
    const std::int32_t status = ReadInt32();
    const double value = ReadFloat64();
    // Both fields are already read here, so the position stands at the next item even when the
    // status is unknown.
    if (status < 0 || status > 2) {
        ++unknownStatuses_;
        return {value, CalendarDateTime::Status::Invalid};
    }
    return {value, static_cast<CalendarDateTime::Status>(status)};
}

std::uint32_t ArchiveReader::ReadLength(bool allowWideMarker, bool& wide)
{
    const std::uint8_t first = ReadUInt8();
    if (first < kLongLength) return first;
    const std::uint16_t second = ReadUInt16();
    // After the marker the length starts afresh from one byte. Passing false keeps this to one
    // level: a second 0xFFFE then counts as the length 65534.
    if (second == kWideMarker && allowWideMarker) {
        wide = true;
        return ReadLength(false, wide);
    }
    if (second < kLongerLength) return second;
    return ReadUInt32();
}

std::string ArchiveReader::ReadString()
{
    bool wide = false;
    const std::uint32_t length = ReadLength(true, wide);
    if (!wide) {
        const std::string_view bytes(reinterpret_cast<const char*>(Take(length)), length);
        return IsAscii(bytes) ? std::string(bytes) : Cp1252ToUtf8(bytes);
    }
    // Checked before doubling: a length near 2^32 would not fit a 32-bit size.
    if (length > Remaining() / 2) throw ArchiveEndOfFile();
    return Utf16ToUtf8(Take(std::size_t{length} * 2), length);
}

std::uint32_t ArchiveReader::ReadCount()
{
    // Unlike a string's length, a count starts at 16 bits and knows no marker, so 0xFFFE is simply
    // 65534 items.
    const std::uint16_t count = ReadUInt16();
    if (count < kLongerLength) return count;
    return ReadUInt32();
}

std::vector<std::uint8_t> ArchiveReader::ReadBytes(std::size_t count)
{
    const std::uint8_t* p = Take(count);
    return {p, p + count};
}

std::string ArchiveReader::StoredSince(std::size_t start) const
{
    // The start must be a position this reader has already passed or stands at; a later one would
    // make the subtraction wrap.
    return {reinterpret_cast<const char*>(bytes_.data()) + start, position_ - start};
}

void ArchiveWriter::WriteUInt16(std::uint16_t value)
{
    bytes_ += static_cast<char>(value & 0xFF);
    bytes_ += static_cast<char>(value >> 8);
}

void ArchiveWriter::WriteUInt32(std::uint32_t value)
{
    char raw[4];
    std::memcpy(raw, &value, sizeof raw);
    bytes_.append(raw, sizeof raw);
}

void ArchiveWriter::WriteInt32(std::int32_t value) { WriteUInt32(static_cast<std::uint32_t>(value)); }

void ArchiveWriter::WriteFloat64(double value)
{
    char raw[8];
    std::memcpy(raw, &value, sizeof raw);
    bytes_.append(raw, sizeof raw);
}

void ArchiveWriter::WriteDate(const CalendarDateTime& date)
{
    WriteInt32(static_cast<std::int32_t>(date.GetStatus()));
    WriteFloat64(date.Value());
}

void ArchiveWriter::WriteLength(std::uint32_t length)
{
    // 255 is written as FF FF 00, while 65534 takes the 32-bit form, FF FF FF FE FF 00 00, because
    // its 16-bit form would read back as the marker.
    if (length < kLongLength) {
        bytes_ += static_cast<char>(length);
    } else if (length < kWideMarker) {
        bytes_ += static_cast<char>(kLongLength);
        WriteUInt16(static_cast<std::uint16_t>(length));
    } else {
        bytes_ += static_cast<char>(kLongLength);
        WriteUInt16(kLongerLength);
        WriteUInt32(length);
    }
}

void ArchiveWriter::WriteSingleByte(std::string_view bytes)
{
    WriteLength(CheckedLength(bytes.size()));
    bytes_.append(bytes);
}

void ArchiveWriter::WriteString(std::string_view utf8)
{
    if (IsAscii(utf8)) return WriteSingleByte(utf8);
    if (const auto cp1252 = Utf8ToCp1252(utf8)) return WriteSingleByte(*cp1252);
    const auto codePoints = Utf8ToCodePoints(utf8);
    // Bytes that are not UTF-8 have no characters to convert; they are kept as they are.
    if (!codePoints) return WriteSingleByte(utf8);
    const std::u16string units = CodePointsToUtf16(*codePoints);
    bytes_ += static_cast<char>(kLongLength);
    WriteUInt16(kWideMarker);
    // Counts 16-bit units, not bytes or characters: a character above 0xFFFF counts as two.
    WriteLength(CheckedLength(units.size()));
    for (const char16_t unit : units) WriteUInt16(static_cast<std::uint16_t>(unit));
}

void ArchiveWriter::WriteCount(std::uint32_t count)
{
    // 65535 itself takes the long form, since the reader takes 0xFFFF as the sign that 32 bits
    // follow.
    if (count < kLongerLength) {
        WriteUInt16(static_cast<std::uint16_t>(count));
    } else {
        WriteUInt16(kLongerLength);
        WriteUInt32(count);
    }
}

void ArchiveWriter::WriteBytes(std::span<const std::uint8_t> bytes)
{
    bytes_.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// Adds no prefix: the bytes must already hold their own, as those StoredSince returns for a whole
// string do.
void ArchiveWriter::WriteStored(std::string_view stored) { bytes_.append(stored); }
