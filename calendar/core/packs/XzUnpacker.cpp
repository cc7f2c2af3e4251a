/*
 * Decodes xz data through liblzma one buffer at a time and translates its return codes into steps
 * and failures. Start must succeed before the first Unpack, which MakeXzUnpacker sees to. The
 * lzma_stream carries the decoder's state from call to call, and once the data has ended or
 * failed, later calls give the same answer without decoding.
 */
#include <lzma.h>

#include "calendar/core/packs/Unpacker.h"

namespace {

class XzUnpacker final : public Unpacker {
public:
    bool Start(std::uint64_t memoryLimit)
    {
        // With LZMA_CONCATENATED, LZMA_STREAM_END comes only after a call with LZMA_FINISH, since
        // another stream might follow. The caller must therefore set inputEnds at the end of the
        // file.
        return lzma_stream_decoder(&stream_, memoryLimit, LZMA_CONCATENATED) == LZMA_OK;
    }
    // Also works when Start failed, because stream_ begins as LZMA_STREAM_INIT.
    ~XzUnpacker() override { lzma_end(&stream_); }

    Step Unpack(const std::uint8_t*& input, std::size_t& inputSize, std::uint8_t*& output,
                std::size_t& outputSize, bool inputEnds) override
    {
        if (failure_ != PackStreamFailure::None) return Step::Failed;
        if (ended_) return Step::End;
        stream_.next_in = input;
        stream_.avail_in = inputSize;
        stream_.next_out = output;
        stream_.avail_out = outputSize;
        const lzma_ret result = lzma_code(&stream_, inputEnds ? LZMA_FINISH : LZMA_RUN);
        // Must be worked out before the caller's sizes are overwritten below; after that they
        // would always equal the stream's.
        const bool progress = stream_.avail_in != inputSize || stream_.avail_out != outputSize;
        input = stream_.next_in;
        inputSize = stream_.avail_in;
        output = stream_.next_out;
        outputSize = stream_.avail_out;
        switch (result) {
        case LZMA_OK:
            // With all input given and room to spare, a stream that goes no further ends early.
            if (inputEnds && !progress && outputSize > 0)
                return Fail(PackStreamFailure::Truncated, kTruncated);
            return Step::Going;
        case LZMA_STREAM_END: ended_ = true; return Step::End;
        // liblzma returns this when calls in a row make no progress, so after Going the caller
        // must bring more input or more room.
        case LZMA_BUF_ERROR: return Fail(PackStreamFailure::Truncated, kTruncated);
        case LZMA_MEMLIMIT_ERROR:
            // After this error lzma_memusage gives what the stream would need, not what is in use.
            memoryNeeded_ = lzma_memusage(&stream_);
            return Fail(PackStreamFailure::TooMuchMemory, "it needs more memory than allowed");
        // A failed allocation says nothing about the pack. Filed under Corrupt, it would make
        // RefuseByStream call the pack damaged.
        case LZMA_MEM_ERROR: return Fail(PackStreamFailure::ReadError, "out of memory");
        case LZMA_OPTIONS_ERROR:
            return Fail(PackStreamFailure::Corrupt, "it asks for options that xz does not know");
        case LZMA_FORMAT_ERROR:
            return Fail(PackStreamFailure::Corrupt, "what follows its first stream is no xz");
        default:
            return Fail(PackStreamFailure::Corrupt, "it fails its check, or cannot be unpacked");
        }
    }

    PackStreamFailure Failure() const override { return failure_; }
    std::string Error() const override { return error_; }
    std::uint64_t MemoryNeeded() const override { return memoryNeeded_; }

private:
    static constexpr const char* kTruncated = "the file ends inside its compressed data";

    Step Fail(PackStreamFailure failure, std::string error)
    {
        failure_ = failure;
        error_ = std::move(error);
        return Step::Failed;
    }

    lzma_stream stream_ = LZMA_STREAM_INIT;
    bool ended_ = false;
    std::uint64_t memoryNeeded_ = 0;
    PackStreamFailure failure_ = PackStreamFailure::None;
    std::string error_;
};

}  // namespace

std::unique_ptr<Unpacker> MakeXzUnpacker(std::uint64_t memoryLimit)
{
    auto unpacker = std::make_unique<XzUnpacker>();
    if (!unpacker->Start(memoryLimit)) return nullptr;
    return unpacker;
}
