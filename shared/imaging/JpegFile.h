#pragma once

// JPEG files to packed 24-bit RGB buffers or to images ready to draw, and the buffer operations
// that prepare a packed buffer for drawing. A packed buffer holds width x height pixels of
// 3 bytes with no gap between rows. The reads here are JpegFile::Decoder (JpegDecoder.h) in one
// call; a caller that needs the header before it decides (an EXIF thumbnail, say) uses that.

#include <QImage>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace JpegFile {

using Buffer = std::unique_ptr<unsigned char[]>;

// What a file may make a read spend. A header that claims more pixels, or a decoder that
// needs more working memory, ends the read before anything large is allocated.
inline constexpr std::uint64_t kMaxPixels = 100'000'000;
inline constexpr long kMaxDecoderMemory = 512L * 1024 * 1024;
// Real progressive files have about ten scans; hundreds only make the decoder spin, and each
// scan costs time in proportion to the picture's size. A file may have up to kMaxScans scans,
// fewer when scans x pixels would pass kScanPixelBudget, but never fewer than kMinScans.
inline constexpr int kMaxScans = 500;
inline constexpr int kMinScans = 16;
inline constexpr std::uint64_t kScanPixelBudget = 1'500'000'000;
int ScanLimit(std::uint32_t imageWidth, std::uint32_t imageHeight);

// Why a read gave no picture. The reader never shows anything itself: the caller tells the user
// (ShowJpegReadError) once the decoder has been cleaned up.
struct ReadError {
    enum class Kind {
        None,
        CannotOpen,   // the file cannot be opened; text is the file name
        Fatal,        // libjpeg gave up on the file; text is its message
        OutOfMemory,  // the picture is too large to hold
    };
    Kind kind = Kind::None;
    std::string text;
    std::string fileName;  // the file read, as bytes

    explicit operator bool() const { return kind != Kind::None; }
};

// Decodes the whole file at full size into a new top-down RGB buffer. On failure the result is
// empty, width and height are 0 and error says why.
Buffer ReadToRgb(std::string fileName, std::uint32_t& width, std::uint32_t& height,
                 ReadError& error);

// Sizes of a scaled read: the picture's own size from its header and the decoded size.
struct ScaledSize {
    std::uint32_t imageWidth = 0;
    std::uint32_t imageHeight = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};
// Given the picture's own size, answers the DCT scale denominator: 1, 2, 4 or 8.
using ScaleChooser = std::function<unsigned(std::uint32_t imageWidth, std::uint32_t imageHeight)>;

// As ReadToRgb, decoding at 1/denominator of the size (each side rounded up).
Buffer ReadToRgbScaled(std::string fileName, const ScaleChooser& chooseDenominator,
                       ScaledSize& size, ReadError& error);

// As ReadToRgbScaled, straight into an image in the screen's 32-bit format
// (QImage::Format_RGB32), top row first; a null image on failure.
QImage ReadToImage(std::string fileName, const ScaleChooser& chooseDenominator,
                   ScaledSize& size, ReadError& error);

// Exchanges the first and third byte of every pixel. False when there is no buffer.
bool SwapRedBlue(unsigned char* buffer, std::uint32_t width, std::uint32_t height);

// Reverses the order of rows of rowBytes bytes each. False when there is no buffer.
bool FlipRows(unsigned char* buffer, std::size_t rowBytes, std::uint32_t rows);

// Row stride of an aligned copy: width x 3 rounded up to a multiple of 4.
std::uint32_t AlignedStride(std::uint32_t width);

// A copy whose rows start every AlignedStride(width) bytes; stride is set only on success.
Buffer MakeAlignedCopy(const unsigned char* buffer, std::uint32_t width, std::uint32_t height,
                       std::uint32_t& stride);

}  // namespace JpegFile
