// Any bytes as a still picture name: decoding never crashes, and a cleared name reads as kind 3.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "calendar/core/media/StillName.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view name(reinterpret_cast<const char*>(data), size);
    const StillNameFields fields = DecodeStillName(name);
    static_cast<void>(fields);
    if (const auto cleared = ClearStillAllocation(name)) {
        if (DecodeStillName(*cleared).kind != AllocationKind::None) __builtin_trap();
    }
    return 0;
}
