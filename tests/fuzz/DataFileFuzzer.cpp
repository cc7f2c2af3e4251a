// Any bytes as a data file: reading never crashes, leaks or claims more than the bytes hold,
// and whatever was read is written and read back to the same content.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "calendar/core/datafile/DataFile.h"

namespace {

bool SameEntries(const AllocationList& a, const AllocationList& b)
{
    if (a.Count() != b.Count()) return false;
    for (std::size_t i = 0; i < a.Count(); ++i) {
        const AllocationEntry &x = a.At(i), &y = b.At(i);
        // Day values compare by their bits: a NaN read from the file stays that NaN.
        if (x.begin.GetStatus() != y.begin.GetStatus() || x.end.GetStatus() != y.end.GetStatus() ||
            std::bit_cast<std::uint64_t>(x.begin.Value()) != std::bit_cast<std::uint64_t>(y.begin.Value()) ||
            std::bit_cast<std::uint64_t>(x.end.Value()) != std::bit_cast<std::uint64_t>(y.end.Value()) ||
            x.kind != y.kind || x.title != y.title || x.state != y.state) {
            return false;
        }
    }
    return true;
}

bool SameContent(const DataFileContent& a, const DataFileContent& b)
{
    return SameEntries(a.allocations, b.allocations) && a.names == b.names &&
           a.numbers == b.numbers && a.headers == b.headers && a.messages == b.messages &&
           a.retained1 == b.retained1 && a.retained2 == b.retained2 &&
           a.linkedPictureSize == b.linkedPictureSize &&
           a.linkedPictureLink == b.linkedPictureLink &&
           a.linkedPictureBytes == b.linkedPictureBytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    DataFileContent first;
    DecodeDataFile(bytes, first);
    if (first.names.size() != first.numbers.size() ||
        first.headers.size() != first.messages.size()) {
        __builtin_trap();
    }
    DataFileContent second;
    if (DecodeDataFile(EncodeDataFile(first), second) != DataFileDecodeResult::Whole ||
        !SameContent(first, second)) {
        __builtin_trap();
    }
    return 0;
}
