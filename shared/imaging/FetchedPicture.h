#pragma once

// The check a picture from the net passes before it becomes a still: the bytes must be a whole
// picture. A JPEG is kept as it came, once the one JPEG decoder (JpegDecoder.h) has read it to
// the end; a PNG (Wikimedia Commons renders PNG, SVG and GIF originals as PNG) is decoded with
// a pixel limit and stored as a JPEG. Anything else, an HTML page where a picture should be
// above all, and a file cut off are refused.

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace FetchedPicture {

// A PNG larger than this is not decoded: 1920-pixel renditions are far below it.
inline constexpr std::uint64_t kMaxPngPixels = 40'000'000;
inline constexpr int kPngAsJpegQuality = 92;

struct Checked {
    QByteArray jpeg;  // the still's bytes; empty when refused
    QString refusal;  // why the bytes are no picture; empty when accepted
    int width = 0;
    int height = 0;

    bool Accepted() const { return refusal.isEmpty(); }
};

Checked Check(const QByteArray& bytes);

}  // namespace FetchedPicture
