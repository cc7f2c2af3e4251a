#include "shared/imaging/CPicturePanel.h"

#include <cstdio>

#include <QFile>
#include <QImage>
#include <QPainter>

#include "shared/imaging/PicturePlacement.h"

namespace {

// Draws part of a bottom-up picture: the painter is mirrored about the target's middle row,
// so the picture's bottom row lands at the target's bottom. sourceTopDown counts rows from
// the picture's top, as the placement does.
void DrawBottomUp(QPainter& painter, const QImage& bottomUp, const QRect& target,
                  const QRectF& sourceTopDown)
{
    const QRectF source(sourceTopDown.x(),
                        bottomUp.height() - sourceTopDown.y() - sourceTopDown.height(),
                        sourceTopDown.width(), sourceTopDown.height());
    painter.save();
    painter.translate(0, 2 * target.top() + target.height());
    painter.scale(1, -1);
    // The frame was drawn colour-on-colour: nearest pixels, no smoothing.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QRectF(target), bottomUp, source);
    painter.restore();
}

}  // namespace

void CPicturePanel::SetTargetSize(const QSize& frameClientSize, double devicePixelRatio)
{
    targetSize_ = frameClientSize;
    devicePixelRatio_ = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
}

void CPicturePanel::Clear()
{
    pixels_.reset();
    width_ = height_ = decodedWidth_ = decodedHeight_ = 0;
}

bool CPicturePanel::Load(const QString& path)
{
    return Load(QFile::encodeName(path).toStdString());
}

bool CPicturePanel::Load(const std::string& pathBytes)
{
    if (std::FILE* probe = std::fopen(pathBytes.c_str(), "rb")) {
        std::fclose(probe);
    } else {
        return false;
    }
    Clear();

    JpegFile::ScaleChooser choose;
    if (targetSize_.isValid()) {
        choose = [this](std::uint32_t width, std::uint32_t height) {
            return ChooseScaleDenominator(width, height, targetSize_, devicePixelRatio_);
        };
    }
    JpegFile::ScaledSize size;
    pixels_ = JpegFile::ReadToRgbScaled(pathBytes, choose, size);
    if (!pixels_) return true;

    width_ = size.imageWidth;
    height_ = size.imageHeight;
    decodedWidth_ = size.width;
    decodedHeight_ = size.height;
    JpegFile::SwapRedBlue(pixels_.get(), decodedWidth_, decodedHeight_);
    JpegFile::FlipRows(pixels_.get(), std::size_t{decodedWidth_} * 3, decodedHeight_);
    return true;
}

QSize CPicturePanel::DecodedSize() const
{
    return {static_cast<int>(decodedWidth_), static_cast<int>(decodedHeight_)};
}

void CPicturePanel::Draw(QPainter& painter, const QRect& frameRect) const
{
    if (!pixels_) return;
    const auto placement = PlacePicture(frameRect, width_, height_);
    if (!placement) return;

    std::uint32_t stride = 0;
    const JpegFile::Buffer aligned =
        JpegFile::MakeAlignedCopy(pixels_.get(), decodedWidth_, decodedHeight_, stride);
    if (!aligned) return;
    const QImage image(aligned.get(), static_cast<int>(decodedWidth_),
                       static_cast<int>(decodedHeight_), static_cast<qsizetype>(stride),
                       QImage::Format_BGR888);

    if (placement->fill) painter.fillRect(placement->inner, Qt::black);
    // The placement counts in the picture's own pixels; a picture decoded smaller is
    // sampled at the same places.
    const double scaleX = static_cast<double>(decodedWidth_) / width_;
    const double scaleY = static_cast<double>(decodedHeight_) / height_;
    const QRect& source = placement->source;
    DrawBottomUp(painter, image, placement->target,
                 QRectF(source.x() * scaleX, source.y() * scaleY, source.width() * scaleX,
                        source.height() * scaleY));
}
