#pragma once

// The compressed forms a pack comes in, unpacked step by step from buffers the caller fills:
// gzip (zlib reads every member's CRC and length) and xz (liblzma reads its checks, and refuses a
// stream whose header asks for more memory than a limit before that memory is taken).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

enum class PackStreamFailure {
    None,
    Truncated,      // the file ends inside the compressed stream
    Corrupt,        // the stream fails its check or cannot be unpacked: none of it can be trusted
    TooMuchMemory,  // unpacking it would take more memory than the limit
    ReadError,      // the file could not be read
};

class Unpacker {
public:
    enum class Step { Going, End, Failed };
    virtual ~Unpacker() = default;
    // Unpacks what `input` holds into `output`, advancing both by what was used and made. Going
    // asks for more input or more room. `inputEnds`: no input follows what `input` holds.
    virtual Step Unpack(const std::uint8_t*& input, std::size_t& inputSize,
                        std::uint8_t*& output, std::size_t& outputSize, bool inputEnds) = 0;
    // Why the last step failed, in words.
    virtual PackStreamFailure Failure() const = 0;
    virtual std::string Error() const = 0;
    // The memory the stream asked for, when that was more than the limit.
    virtual std::uint64_t MemoryNeeded() const { return 0; }
};

// Gzip members one after another (as `cat` joins them); what follows the last member and is no
// member is not read, as gzip itself leaves it. Nothing when zlib cannot start.
std::unique_ptr<Unpacker> MakeGzipUnpacker();

// One or more xz streams, decoded within `memoryLimit` bytes. Nothing when liblzma cannot start.
std::unique_ptr<Unpacker> MakeXzUnpacker(std::uint64_t memoryLimit);
