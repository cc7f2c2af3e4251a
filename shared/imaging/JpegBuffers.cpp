/*
 * Helpers for 24-bit pixel buffers: swapping the colour order, reversing the row order, and
 * copying packed rows into rows padded to 4 bytes. A null buffer is reported by the return value,
 * not by an exception.
 */
#include "shared/imaging/JpegFile.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

namespace JpegFile {

bool SwapRedBlue(unsigned char* buffer, std::uint32_t width, std::uint32_t height)
{
    if (!buffer) return false;
    // Assumes 3 bytes per pixel and no row padding. A second call restores the first order.
    const std::size_t pixels = std::size_t{width} * height;
    for (std::size_t i = 0; i < pixels; ++i) {
        std::swap(buffer[3 * i], buffer[3 * i + 2]);
    }
    return true;
}

bool FlipRows(unsigned char* buffer, std::size_t rowBytes, std::uint32_t rows)
{
    if (!buffer) return false;
    // Rows are exchanged in place, so no temporary row is needed and nothing can fail.
    for (std::uint32_t top = 0, bottom = rows; top + 1 < bottom; ++top, --bottom) {
        std::swap_ranges(buffer + top * rowBytes, buffer + (top + 1) * rowBytes,
                         buffer + (bottom - 1) * rowBytes);
    }
    return true;
}

std::uint32_t AlignedStride(std::uint32_t width)
{
    // Width 5 is 120 bits, giving 16 bytes: 15 of colour and 1 of padding.
    return static_cast<std::uint32_t>((std::uint64_t{width} * 24 + 31) / 32 * 4);
}

Buffer MakeAlignedCopy(const unsigned char* buffer, std::uint32_t width, std::uint32_t height,
                       std::uint32_t& stride)
{
    if (!buffer) return nullptr;
    const std::uint32_t alignedStride = AlignedStride(width);
    Buffer copy;
    try {
        // Pad bytes carry no meaning and are left as they come.
        copy = std::make_unique_for_overwrite<unsigned char[]>(std::size_t{alignedStride} *
                                                                height);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    const std::size_t rowBytes = std::size_t{width} * 3;
    for (std::uint32_t row = 0; row < height; ++row) {
        std::memcpy(copy.get() + std::size_t{row} * alignedStride, buffer + row * rowBytes,
                    rowBytes);
    }
    // Set only on success; after a null result the caller's stride is unchanged.
    stride = alignedStride;
    return copy;
}

}  // namespace JpegFile
