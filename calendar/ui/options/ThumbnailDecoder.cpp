/*
 * Makes a small image from a JPEG file and paints it into a cell. DecodeThumbnail reads the header
 * first, because the picture's size decides how many pixels are needed, then tries the embedded
 * EXIF thumbnail and falls back to the picture itself. Both ways end in Reduced, which keeps the
 * full picture size beside the small image. DrawThumbnail needs that size to work out the
 * placement as if it had the whole picture.
 */
#include "calendar/ui/options/ThumbnailDecoder.h"

#include <QPainter>

#include <cmath>
#include <libexif/exif-data.h>

#include "shared/imaging/JpegDecoder.h"
#include "shared/imaging/PicturePlacement.h"

namespace {

// The picture reduced to the pixels its place needs, sampled as the picture panel samples.
Thumbnail Reduced(QImage image, const QSize& pictureSize, const QSize& needed, bool fromExif)
{
    // Shrinks only when both sides exceed the need, so neither side is ever enlarged; an image
    // larger in one direction alone stays as it is.
    if (needed.isValid() && image.width() > needed.width() && image.height() > needed.height()) {
        image = image.scaled(needed, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    }
    return {std::move(image), pictureSize, fromExif};
}

std::string ExifThumbnailBytes(const std::string& exifBlock)
{
    ExifData* exif =
        exif_data_new_from_data(reinterpret_cast<const unsigned char*>(exifBlock.data()),
                                static_cast<unsigned int>(exifBlock.size()));
    if (!exif) return {};
    std::string bytes;
    // Only data that begins with the JPEG start marker FF D8 is taken; another thumbnail format
    // gives an empty string, as does a block without a thumbnail.
    if (exif->data && exif->size > 2 && exif->data[0] == 0xFF && exif->data[1] == 0xD8) {
        bytes.assign(reinterpret_cast<const char*>(exif->data), exif->size);
    }
    // The thumbnail bytes belong to exif, so they must be copied before this releases it.
    exif_data_unref(exif);
    return bytes;
}

// Within one pixel of the picture's proportions, either way round.
bool SameProportions(const QSize& thumbnail, const QSize& picture)
{
    // Each side is predicted from the other. For a 6000x4000 picture, a 160x120 thumbnail should
    // be 106.7 high, which is 13.3 off, so it is refused; for a 4000x3000 picture both predictions
    // fit exactly.
    const double height =
        static_cast<double>(thumbnail.width()) * picture.height() / picture.width();
    const double width =
        static_cast<double>(thumbnail.height()) * picture.width() / picture.height();
    return std::abs(height - thumbnail.height()) <= 1.0 &&
           std::abs(width - thumbnail.width()) <= 1.0;
}

QSize ImageSize(const JpegFile::Decoder& decoder)
{
    return {static_cast<int>(decoder.ImageWidth()), static_cast<int>(decoder.ImageHeight())};
}

std::optional<Thumbnail> FromExif(const std::string& exifBlock, const QSize& pictureSize,
                                  const QSize& needed)
{
    const std::string bytes = ExifThumbnailBytes(exifBlock);
    if (bytes.empty()) return std::nullopt;
    // The decoder gets a pointer into bytes, which is declared first and so outlives it.
    auto decoder = JpegFile::Decoder::ForMemory(
        reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    JpegFile::ReadError error;
    if (!decoder.ReadHeader(error)) return std::nullopt;
    // A thumbnail too small or of other proportions is never decoded.
    const QSize size = ImageSize(decoder);
    if (size.width() < needed.width() || size.height() < needed.height() ||
        !SameProportions(size, pictureSize)) {
        return std::nullopt;
    }
    QImage image = decoder.ReadImage(
        CoveringScaleDenominator(decoder.ImageWidth(), decoder.ImageHeight(), needed),
        error);
    if (image.isNull()) return std::nullopt;
    return Reduced(std::move(image), pictureSize, needed, true);
}

}  // namespace

std::optional<Thumbnail> DecodeThumbnail(const std::string& pathBytes, const QSize& cellSize,
                                         double devicePixelRatio, ExifThumbnails exif)
{
    // The error is nobody's to tell: the preview reports a broken file when it is chosen.
    JpegFile::ReadError error;
    auto decoder = JpegFile::Decoder::ForFile(pathBytes);
    const auto markers = exif == ExifThumbnails::Use ? JpegFile::Decoder::Markers::KeepExif
                                                     : JpegFile::Decoder::Markers::Skip;
    if (!decoder.ReadHeader(error, markers)) return std::nullopt;
    const QSize pictureSize = ImageSize(decoder);
    // A ratio of zero or less counts as 1.0, so it cannot reduce the need to nothing.
    const QSize needed =
        DecodedSizeNeeded(decoder.ImageWidth(), decoder.ImageHeight(), cellSize,
                          devicePixelRatio > 0 ? devicePixelRatio : 1.0);
    if (needed.isEmpty()) return std::nullopt;
    if (!decoder.ExifBlock().empty()) {
        // A refused or broken EXIF thumbnail is no failure: the same decoder, its header already
        // read, goes on to the picture.
        if (auto thumbnail = FromExif(decoder.ExifBlock(), pictureSize, needed)) return thumbnail;
    }
    QImage image = decoder.ReadImage(
        CoveringScaleDenominator(decoder.ImageWidth(), decoder.ImageHeight(), needed), error);
    if (image.isNull()) return std::nullopt;
    return Reduced(std::move(image), pictureSize, needed, false);
}

void DrawThumbnail(QPainter& painter, const Thumbnail& thumbnail, const QRect& cellRect)
{
    const QSize& size = thumbnail.pictureSize;
    const auto placement = PlacePicture(cellRect, static_cast<std::uint32_t>(size.width()),
                                        static_cast<std::uint32_t>(size.height()));
    if (!placement || thumbnail.image.isNull()) return;
    if (placement->fill) painter.fillRect(placement->inner, Qt::black);
    // The placement is in pixels of the full picture, the image has fewer. With a 4000 pixel wide
    // picture and a 200 pixel wide image, scaleX is 0.05 and a source x of 1000 becomes 50. Each
    // axis has its own factor, as rounding can make them differ.
    const double scaleX = static_cast<double>(thumbnail.image.width()) / size.width();
    const double scaleY = static_cast<double>(thumbnail.image.height()) / size.height();
    const QRect& source = placement->source;
    // Saved and restored so that the caller's render hints survive the change below.
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QRectF(placement->target), thumbnail.image,
                      QRectF(source.x() * scaleX, source.y() * scaleY, source.width() * scaleX,
                             source.height() * scaleY));
    painter.restore();
}
