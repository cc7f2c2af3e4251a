#pragma once

// The pack file as the archive reader reads it. A pack compressed with gzip or xz is unpacked
// here, not by libarchive, whose filters read neither gzip's CRC nor its length and let an xz
// header ask for any amount of memory (Unpacker.h). The stream can be read on to its end after
// the archive's own end, since that is where the checks stand. Any other file is handed on as
// it is.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "calendar/core/packs/Unpacker.h"

enum class PackCompression { None, Gzip, Xz };

class PackStream {
public:
    // packFd is the pack, a plain file; it is read at positions of the stream's own.
    PackStream(int packFd, std::uint64_t memoryLimit);
    ~PackStream();
    PackStream(const PackStream&) = delete;
    PackStream& operator=(const PackStream&) = delete;

    // Starts at the file's beginning and tells its compression by its first bytes; false when the
    // file cannot be read.
    bool Restart();
    // The next block of the unpacked stream in `block`: its size, 0 at the end, -1 on a failure.
    std::ptrdiff_t Read(const void** block);
    // Reads on to the end of the stream, unpacking at most `bound` more bytes, so that the checks
    // at its end are read. False on a failure, or beyond the bound (Failure() is None then).
    bool ReadToEnd(std::uint64_t bound);

    PackCompression Compression() const { return compression_; }
    PackStreamFailure Failure() const;
    // What went wrong, in words.
    std::string Error() const;
    // The memory the stream asked for, when that was more than the limit.
    std::uint64_t MemoryNeeded() const;
    std::uint64_t FileBytesRead() const { return fileOffset_; }
    // Bytes of the unpacked stream handed out by Read or read by ReadToEnd.
    std::uint64_t BytesUnpacked() const { return unpacked_; }

private:
    bool FillInput();
    std::ptrdiff_t Fail(PackStreamFailure failure, std::string error);

    int fd_;
    std::uint64_t memoryLimit_;
    PackCompression compression_ = PackCompression::None;
    std::unique_ptr<Unpacker> unpacker_;
    std::vector<std::uint8_t> input_;
    std::vector<std::uint8_t> output_;
    const std::uint8_t* next_ = nullptr;  // the input not unpacked yet
    std::size_t available_ = 0;
    std::uint64_t fileOffset_ = 0;
    bool fileEnded_ = false;
    bool ended_ = false;
    std::uint64_t unpacked_ = 0;
    PackStreamFailure failure_ = PackStreamFailure::None;  // of the stream's own reading
    std::string error_;
};
