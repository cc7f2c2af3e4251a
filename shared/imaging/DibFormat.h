#pragma once

// The .bmp file layout: file header, BITMAPINFOHEADER, colour table, bottom-up pixel rows.

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

// BITMAPINFOHEADER, held in host order.
struct BitmapInfoHeader {
    std::uint32_t biSize = 40;
    std::int32_t biWidth = 0;
    std::int32_t biHeight = 0;
    std::uint16_t biPlanes = 1;
    std::uint16_t biBitCount = 0;
    std::uint32_t biCompression = 0;
    std::uint32_t biSizeImage = 0;
    std::int32_t biXPelsPerMeter = 0;
    std::int32_t biYPelsPerMeter = 0;
    std::uint32_t biClrUsed = 0;
    std::uint32_t biClrImportant = 0;
};

// RGBQUAD: one colour-table entry.
struct RgbQuad {
    std::uint8_t blue = 0;
    std::uint8_t green = 0;
    std::uint8_t red = 0;
    std::uint8_t reserved = 0;
};

struct DibParts {
    BitmapInfoHeader header;
    std::vector<RgbQuad> colourTable;
    std::vector<unsigned char> pixels;  // exactly height rows of DibRowSize bytes
};

inline constexpr std::size_t kBmpFileHeaderSize = 14;
inline constexpr std::size_t kBmpInfoHeaderSize = 40;

// Bytes of one row: width x bit count rounded up to a multiple of 32 bits.
std::size_t DibRowSize(std::int64_t width, int bitCount);

// Reads a whole .bmp file. Empty unless it is uncompressed, 1, 4, 8, 24 or 32 bits per pixel,
// bottom-up, with a 40-byte information header, and every part lies within `bytes`.
std::optional<DibParts> ParseBmpFile(QByteArrayView bytes);

QByteArray SerializeBmpFile(const DibParts& dib);

// The picture top-down, for drawing; indices past the colour table show black.
QImage DibToImage(const DibParts& dib);
