#pragma once

// Pictures made by the tests: JPEGs from libjpeg's own encoder and .bmp files built byte by
// byte, so that nothing outside the repository is needed.

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

using Bytes = std::vector<unsigned char>;
using Rgb = std::array<unsigned char, 3>;

enum class JpegKind { Baseline, Progressive, Grayscale, Cmyk };

struct JpegRecipe {
    int width = 16;
    int height = 16;
    JpegKind kind = JpegKind::Baseline;
    int quality = 100;
    // Colour of each pixel (grayscale uses red; CMYK ignores it and writes mid-grey ink).
    std::function<Rgb(int x, int y)> pixel = [](int, int) { return Rgb{128, 128, 128}; };
};

Bytes EncodeJpeg(const JpegRecipe& recipe);

// A 1-component progressive JPEG with over 700 valid scans: every coefficient sent on its
// own and refined bit by bit.
Bytes EncodeManyScanJpeg(int width, int height);

// Rewrites the size in the frame header (SOF0 or SOF2) of a JPEG.
void PatchJpegSize(Bytes& jpeg, std::uint16_t width, std::uint16_t height);

// Four quadrants: red top-left, green top-right, blue bottom-left, white bottom-right.
Rgb Quadrants(int x, int y, int width, int height);

void WriteFile(const QString& path, const Bytes& bytes);

// Makes sure a QGuiApplication exists for painting.
void EnsureGuiApplication();

// A .bmp file built field by field; every field can be set wrong on purpose.
struct BmpRecipe {
    char type[2] = {'B', 'M'};
    std::uint32_t infoSize = 40;
    std::int32_t width = 1;
    std::int32_t height = 1;
    std::uint16_t planes = 1;
    std::uint16_t bitCount = 24;
    std::uint32_t compression = 0;
    std::uint32_t clrUsed = 0;
    std::vector<std::array<unsigned char, 4>> colourTable;  // blue, green, red, 0
    std::vector<unsigned char> rows;                        // bottom row first, padded
    std::int64_t pixelOffset = -1;  // -1: right after the colour table
    std::size_t gapBeforeRows = 0;  // bytes between the colour table and the rows
};
QByteArray MakeBmp(const BmpRecipe& recipe);
