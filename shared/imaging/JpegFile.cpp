/*
 * Runs a Decoder from header to pixels in one call, with the header's size fed to the caller's
 * chooser for the scale, and works out how many scans a picture of a given size may have.
 */
#include "shared/imaging/JpegFile.h"

#include <algorithm>

#include "shared/imaging/JpegDecoder.h"

namespace JpegFile {
namespace {

// Full size when the caller has no chooser.
unsigned Denominator(const ScaleChooser& choose, const Decoder& decoder)
{
    return choose ? choose(decoder.ImageWidth(), decoder.ImageHeight()) : 1;
}

}  // namespace

int ScanLimit(std::uint32_t imageWidth, std::uint32_t imageHeight)
{
    // Multiplying in 64 bits keeps two large sides from wrapping, and the floor of 1 keeps an
    // empty picture from dividing by zero.
    const std::uint64_t pixels =
        std::max<std::uint64_t>(1, std::uint64_t{imageWidth} * imageHeight);
    // 4000 x 3000 is 12,000,000 pixels and gives 125 scans; 1000 x 1000 gives 1500, held to 500.
    return static_cast<int>(
        std::clamp<std::uint64_t>(kScanPixelBudget / pixels, kMinScans, kMaxScans));
}

Buffer ReadToRgb(std::string fileName, std::uint32_t& width, std::uint32_t& height,
                 ReadError& error)
{
    ScaledSize size;
    // The empty chooser makes Denominator answer 1. On failure size stays zero, and so do width
    // and height.
    Buffer pixels = ReadToRgbScaled(std::move(fileName), {}, size, error);
    width = size.width;
    height = size.height;
    return pixels;
}

Buffer ReadToRgbScaled(std::string fileName, const ScaleChooser& chooseDenominator,
                       ScaledSize& size, ReadError& error)
{
    size = {};
    Decoder decoder = Decoder::ForFile(fileName);
    if (!decoder.ReadHeader(error)) return nullptr;
    std::uint32_t width = 0, height = 0;
    // The chooser can run only after ReadHeader, which supplies the sizes it is given.
    Buffer pixels =
        decoder.ReadRgb(Denominator(chooseDenominator, decoder), width, height, error);
    if (pixels) size = {decoder.ImageWidth(), decoder.ImageHeight(), width, height};
    return pixels;
}

QImage ReadToImage(std::string fileName, const ScaleChooser& chooseDenominator,
                   ScaledSize& size, ReadError& error)
{
    size = {};
    Decoder decoder = Decoder::ForFile(fileName);
    if (!decoder.ReadHeader(error)) return {};
    QImage image = decoder.ReadImage(Denominator(chooseDenominator, decoder), error);
    if (!image.isNull()) {
        size = {decoder.ImageWidth(), decoder.ImageHeight(),
                static_cast<std::uint32_t>(image.width()),
                static_cast<std::uint32_t>(image.height())};
    }
    return image;
}

}  // namespace JpegFile
