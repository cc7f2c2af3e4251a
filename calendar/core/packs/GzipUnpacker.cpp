/*
 * Turns gzip data into plain bytes through zlib, in steps as small as the caller's buffers. It
 * alternates between two states: inside a member it inflates, and between members it looks at two
 * bytes to tell a further member from the end. The input and output positions are the caller's own
 * variables, moved on by what was used, so after Going the caller continues with more input or
 * more room. A failure is kept, and each later call returns it again.
 */
#include <zlib.h>

#include <algorithm>
#include <array>
#include <limits>

#include "calendar/core/packs/Unpacker.h"

namespace {

constexpr int kGzipOnly = 15 + 16;  // the largest window, and a gzip header and trailer

class GzipUnpacker final : public Unpacker {
public:
    bool Start() { return started_ = ::inflateInit2(&stream_, kGzipOnly) == Z_OK; }
    ~GzipUnpacker() override
    {
        if (started_) ::inflateEnd(&stream_);
    }

    Step Unpack(const std::uint8_t*& input, std::size_t& inputSize, std::uint8_t*& output,
                std::size_t& outputSize, bool inputEnds) override
    {
        while (failure_ == PackStreamFailure::None && !ended_ && outputSize > 0) {
            if (betweenMembers_) {
                if (!NextMemberBegins(input, inputSize, inputEnds))
                    return ended_ ? Step::End : Step::Going;
                continue;
            }
            // Once the input has ended, inflating goes on without any: zlib may still hold output,
            // and if it cannot get further the data was cut off.
            if (inputSize == 0 && !inputEnds) return Step::Going;
            Inflate(input, inputSize, output, outputSize, inputEnds);
            if (inputSize == 0 && !inputEnds && !betweenMembers_) return Step::Going;
        }
        if (failure_ != PackStreamFailure::None) return Step::Failed;
        return ended_ ? Step::End : Step::Going;
    }

    PackStreamFailure Failure() const override { return failure_; }
    std::string Error() const override { return error_; }

private:
    // After a member: true when another one begins (its first bytes are then inflated), false
    // when more input must be seen first or the stream has ended.
    bool NextMemberBegins(const std::uint8_t*& input, std::size_t& inputSize, bool inputEnds)
    {
        // The two bytes may arrive in separate calls, so magic_ keeps them and peeked_ counts them
        // from one call to the next.
        while (peeked_ < magic_.size() && inputSize > 0) {
            magic_[peeked_++] = *input++;
            --inputSize;
        }
        if (peeked_ < magic_.size()) {
            // At the end of the input, no byte or a single one after a whole member is a normal
            // end, not damage.
            ended_ = inputEnds;
            return false;
        }
        if (magic_[0] != 0x1F || magic_[1] != 0x8B) {
            ended_ = true;
            return false;
        }
        betweenMembers_ = false;
        peeked_ = 0;
        const std::uint8_t* magic = magic_.data();
        std::size_t magicSize = magic_.size();
        // A header takes no room to unpack; zlib wants somewhere to put output all the same.
        std::uint8_t unused = 0;
        std::uint8_t* nowhere = &unused;
        std::size_t noRoom = 0;
        // These bytes have already left the caller's input, so zlib must get them from magic_ or
        // it would miss the start of the header. The false keeps this call from reporting a
        // truncation before the real input is tried.
        Inflate(magic, magicSize, nowhere, noRoom, false);
        return true;
    }

    void Inflate(const std::uint8_t*& input, std::size_t& inputSize, std::uint8_t*& output,
                 std::size_t& outputSize, bool inputEnds)
    {
        constexpr std::size_t kMost = std::numeric_limits<uInt>::max();
        stream_.next_in = const_cast<Bytef*>(input);
        // zlib counts in uInt, so a larger buffer is offered in parts; with a 32-bit uInt, a plain
        // cast would turn 4 GiB into 0.
        stream_.avail_in = static_cast<uInt>(std::min(inputSize, kMost));
        stream_.next_out = output;
        stream_.avail_out = static_cast<uInt>(std::min(outputSize, kMost));
        const uInt inputBefore = stream_.avail_in;
        const uInt outputBefore = stream_.avail_out;
        const int result = ::inflate(&stream_, Z_NO_FLUSH);
        input += inputBefore - stream_.avail_in;
        inputSize -= inputBefore - stream_.avail_in;
        output += outputBefore - stream_.avail_out;
        outputSize -= outputBefore - stream_.avail_out;
        switch (result) {
        case Z_OK: return;
        case Z_STREAM_END:
            // The member's CRC and length were read and found right.
            ::inflateReset(&stream_);
            betweenMembers_ = true;
            return;
        // This says only that no progress was possible; zlib can carry on when more input comes,
        // so it is a failure only when none will.
        case Z_BUF_ERROR:
            if (inputEnds && inputSize == 0)
                Fail(PackStreamFailure::Truncated, "the file ends inside its compressed data");
            return;
        case Z_MEM_ERROR: Fail(PackStreamFailure::ReadError, "out of memory"); return;
        default:
            Fail(PackStreamFailure::Corrupt, stream_.msg != nullptr ? stream_.msg : "corrupt data");
            return;
        }
    }

    void Fail(PackStreamFailure failure, std::string error)
    {
        failure_ = failure;
        error_ = std::move(error);
    }

    // Zeroed, so that zlib finds null allocator pointers and uses its own allocator.
    z_stream stream_{};
    bool started_ = false;
    bool betweenMembers_ = false;
    bool ended_ = false;
    std::array<std::uint8_t, 2> magic_{};  // the first bytes after a member
    std::size_t peeked_ = 0;
    PackStreamFailure failure_ = PackStreamFailure::None;
    std::string error_;
};

}  // namespace

std::unique_ptr<Unpacker> MakeGzipUnpacker()
{
    auto unpacker = std::make_unique<GzipUnpacker>();
    if (!unpacker->Start()) return nullptr;
    return unpacker;
}
