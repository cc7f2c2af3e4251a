#include "shared/imaging/CPicturePanel.h"

#include <unistd.h>

#include <QFile>
#include <QPainter>

#include "platform/base/RegularFile.h"
#include "shared/imaging/JpegErrorBox.h"
#include "shared/imaging/JpegFile.h"
#include "shared/imaging/PicturePlacement.h"

void CPicturePanel::SetTargetSize(const QSize& frameClientSize, double devicePixelRatio)
{
    targetSize_ = frameClientSize;
    devicePixelRatio_ = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
}

void CPicturePanel::Clear()
{
    image_ = QImage();
    width_ = height_ = 0;
}

bool CPicturePanel::Load(const QString& path)
{
    return Load(QFile::encodeName(path).toStdString());
}

bool CPicturePanel::Load(const std::string& pathBytes)
{
    // Only a regular file holds a picture; anything else under the name is as good as missing.
    const int probe = OpenRegularFile(pathBytes);
    if (probe < 0) return false;
    ::close(probe);
    Clear();

    JpegFile::ScaleChooser choose;
    if (targetSize_.isValid()) {
        choose = [this](std::uint32_t width, std::uint32_t height) {
            return ChooseScaleDenominator(width, height, targetSize_, devicePixelRatio_);
        };
    }
    JpegFile::ScaledSize size;
    JpegFile::ReadError error;
    QImage image = JpegFile::ReadToImage(pathBytes, choose, size, error);
    if (error) {
        // The panel is empty and the decoder is done: whatever runs while the box is open
        // (a timer loading another picture) finds the panel in a state of its own.
        if (!tellEachBrokenFileOnce_ || toldBrokenFiles_.insert(pathBytes).second) {
            ShowJpegReadError(error);
        }
        return true;
    }
    image_ = std::move(image);
    width_ = size.imageWidth;
    height_ = size.imageHeight;
    return true;
}

void CPicturePanel::Draw(QPainter& painter, const QRect& frameRect) const
{
    if (image_.isNull()) return;
    const auto placement = PlacePicture(frameRect, width_, height_);
    if (!placement) return;

    if (placement->fill) painter.fillRect(placement->inner, Qt::black);
    // The placement counts in the picture's own pixels; a picture decoded smaller is
    // sampled at the same places.
    const double scaleX = static_cast<double>(image_.width()) / width_;
    const double scaleY = static_cast<double>(image_.height()) / height_;
    const QRect& source = placement->source;
    // The frame was drawn colour-on-colour: nearest pixels, no smoothing.
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QRectF(placement->target), image_,
                      QRectF(source.x() * scaleX, source.y() * scaleY, source.width() * scaleX,
                             source.height() * scaleY));
    painter.restore();
}
