/*
 * Hands the pack file out block by block, unpacked on the way when its first bytes show gzip or
 * xz. Restart comes first: it clears the state, loads the first block and picks the unpacker, and
 * Read then goes on from that same block. ReadToEnd drives Read and drops the data. A failure
 * comes from the stream's own reading or from the unpacker, and Failure and Error join the two.
 */
#include "calendar/core/packs/PackStream.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <utility>

namespace {

constexpr std::size_t kBlockBytes = 128 * 1024;
constexpr std::string_view kGzipMagic("\x1F\x8B", 2);
// The literal is split because the 7 would otherwise count as a hex digit of the escape; the
// explicit length keeps the closing zero byte.
constexpr std::string_view kXzMagic("\xFD" "7zXZ\0", 6);

}  // namespace

PackStream::PackStream(int packFd, std::uint64_t memoryLimit)
    : fd_(packFd), memoryLimit_(memoryLimit), input_(kBlockBytes), output_(kBlockBytes)
{
}

PackStream::~PackStream() = default;

bool PackStream::Restart()
{
    compression_ = PackCompression::None;
    unpacker_.reset();
    available_ = 0;
    fileOffset_ = 0;
    fileEnded_ = ended_ = false;
    unpacked_ = 0;
    failure_ = PackStreamFailure::None;
    error_.clear();
    // An empty file passes here: it matches neither magic, and the first Read reports the end.
    if (!FillInput()) return false;
    const std::string_view start(reinterpret_cast<const char*>(next_), available_);
    if (start.starts_with(kGzipMagic)) {
        compression_ = PackCompression::Gzip;
        unpacker_ = MakeGzipUnpacker();
    } else if (start.starts_with(kXzMagic)) {
        compression_ = PackCompression::Xz;
        unpacker_ = MakeXzUnpacker(memoryLimit_);
    }
    // Read takes a missing unpacker to mean a plain file, so without this check the compressed
    // bytes would be handed on as they are.
    if (compression_ != PackCompression::None && !unpacker_) {
        Fail(PackStreamFailure::ReadError, "out of memory");
        return false;
    }
    return true;
}

bool PackStream::FillInput()
{
    for (;;) {
        const ssize_t got = ::pread(fd_, input_.data(), input_.size(),
                                    static_cast<off_t>(fileOffset_));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            Fail(PackStreamFailure::ReadError, std::strerror(errno));
            return false;
        }
        next_ = input_.data();
        available_ = static_cast<std::size_t>(got);
        fileOffset_ += available_;
        // Only a read of nothing marks the end; a short read does not.
        fileEnded_ = got == 0;
        return true;
    }
}

std::ptrdiff_t PackStream::Fail(PackStreamFailure failure, std::string error)
{
    failure_ = failure;
    error_ = std::move(error);
    return -1;
}

// The block points into this object's own buffers and holds only until the next Read or Restart.
std::ptrdiff_t PackStream::Read(const void** block)
{
    if (Failure() != PackStreamFailure::None) return -1;
    if (ended_) return 0;
    if (!unpacker_) {
        if (available_ == 0 && !FillInput()) return -1;
        *block = next_;
        const std::size_t size = std::exchange(available_, 0);
        ended_ = size == 0;
        unpacked_ += size;
        return static_cast<std::ptrdiff_t>(size);
    }
    std::uint8_t* output = output_.data();
    std::size_t room = output_.size();
    for (;;) {
        // Once the file has ended the unpacker is still called without input, so that it can give
        // out what it holds.
        if (available_ == 0 && !fileEnded_ && !FillInput()) return -1;
        const std::size_t before = available_;
        const Unpacker::Step step = unpacker_->Unpack(next_, available_, output, room, fileEnded_);
        // A stream that fails its check is damaged as a whole: what came with the failure is
        // not handed on.
        if (step == Unpacker::Step::Failed) return -1;
        const std::size_t made = output_.size() - room;
        ended_ = step == Unpacker::Step::End;
        // A step may take input and make nothing, as in a header. Returning 0 then would look like
        // the end, so the loop goes on. When the last step does make data, that data goes out now
        // and the next Read returns 0.
        if (made > 0 || ended_) {
            *block = output_.data();
            unpacked_ += made;
            return static_cast<std::ptrdiff_t>(made);
        }
        // No input taken, nothing made and no more to come: without this exit the loop would never
        // finish.
        if (fileEnded_ && available_ == before)
            return Fail(PackStreamFailure::Truncated, "the file ends inside its compressed data");
    }
}

bool PackStream::ReadToEnd(std::uint64_t bound)
{
    // A plain file has no closing checks, so nothing is read.
    if (!unpacker_) return Failure() == PackStreamFailure::None;
    const std::uint64_t start = unpacked_;
    const void* block = nullptr;
    for (;;) {
        const std::ptrdiff_t got = Read(&block);
        if (got <= 0) return got == 0;
        // Counted from where this call began; with a bound of 0 the stream may still end, but one
        // more byte gives false.
        if (unpacked_ - start > bound) return false;
    }
}

PackStreamFailure PackStream::Failure() const
{
    if (failure_ != PackStreamFailure::None || !unpacker_) return failure_;
    return unpacker_->Failure();
}

std::string PackStream::Error() const
{
    if (failure_ != PackStreamFailure::None || !unpacker_) return error_;
    return unpacker_->Error();
}

std::uint64_t PackStream::MemoryNeeded() const { return unpacker_ ? unpacker_->MemoryNeeded() : 0; }
