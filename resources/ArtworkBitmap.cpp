/*
 * Loads artwork by number in two stages: Load reads just the size from the header, and ForRatio
 * decodes a picture when one is asked for and keeps it for the next call. Draw goes through
 * ForRatio with the ratio of the painter's device. Pictures given to FromImages take the same
 * path, but from the images held in the object.
 */
#include "resources/ArtworkBitmap.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>

namespace {

QImage DecodeBitmap(const QByteArray& bytes)
{
    return bytes.isEmpty() ? QImage() : QImage::fromData(bytes, "BMP");
}

// The size written in the bitmap's header, without decoding its pixels; empty when the bytes
// are no bitmap.
QSize BitmapSize(const QByteArray& bytes)
{
    if (bytes.isEmpty()) return {};
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer, "BMP");
    return reader.canRead() ? reader.size() : QSize();
}

// The 2x picture for a ratio above 1, for a bitmap of `oneXSize` window pixels.
QImage TwoXForRatio(const QImage& twoX, const QSize& oneXSize, qreal ratio)
{
    QImage picture = twoX;
    if (!qFuzzyCompare(ratio, 2.0)) {
        // Each side is rounded by itself, so the aspect ratio is not enforced: 101 x 50 at 1.5
        // becomes 152 x 75 device pixels.
        const QSize size(qRound(oneXSize.width() * ratio), qRound(oneXSize.height() * ratio));
        picture = twoX.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    // With the ratio set, 300 x 150 device pixels at 1.5 count as 200 x 100 logical ones. QImage
    // copies on write, so the caller's picture keeps its own ratio.
    picture.setDevicePixelRatio(ratio);
    return picture;
}

}  // namespace

QImage PictureForRatio(const QImage& oneX, const QImage& twoX, qreal ratio)
{
    if (oneX.isNull()) return {};
    if (ratio <= 1.0 || twoX.isNull()) {
        QImage picture = oneX;
        picture.setDevicePixelRatio(1.0);
        return picture;
    }
    return TwoXForRatio(twoX, oneX.size(), ratio);
}

bool ArtworkBitmap::Load(int id, ResourceSet set)
{
    *this = ArtworkBitmap();
    // The object was reset just before, so a failed load leaves it empty, with no picture kept
    // from an earlier number.
    const QSize size = BitmapSize(LoadBitmapResource(id, set));
    if (size.isEmpty()) return false;
    id_ = id;
    set_ = set;
    numbered_ = true;
    size_ = size;
    return true;
}

ArtworkBitmap ArtworkBitmap::FromImages(const QImage& oneX, const QImage& twoX)
{
    ArtworkBitmap bitmap;
    bitmap.oneX_ = oneX;
    bitmap.twoX_ = twoX;
    bitmap.size_ = oneX.size();
    return bitmap;
}

QImage ArtworkBitmap::Picture(qreal ratio) const
{
    if (!numbered_) return PictureForRatio(oneX_, ratio > 1.0 ? twoX_ : QImage(), ratio);
    if (ratio > 1.0) {
        const QImage twoX = DecodeBitmap(LoadBitmapResource(id_, set_, 2));
        // A missing 2x bitmap leaves the 1x one.
        if (!twoX.isNull()) return TwoXForRatio(twoX, size_, ratio);
    }
    return PictureForRatio(DecodeBitmap(LoadBitmapResource(id_, set_)), QImage(), ratio);
}

const QPixmap& ArtworkBitmap::ForRatio(qreal ratio) const
{
    const qreal wanted = ratio <= 1.0 ? 1.0 : ratio;
    // The kept picture is made anew when there is none yet or the ratio has changed, as when a
    // window moves to another screen. Ratios of 1 and below count as one, so going from 0.8 to 1.0
    // decodes nothing. The returned reference is to this one kept picture: a call with another
    // ratio replaces what it shows.
    if (shown_.isNull() != IsEmpty() || !qFuzzyCompare(shownRatio_, wanted)) {
        shown_ = IsEmpty() ? QPixmap() : QPixmap::fromImage(Picture(wanted));
        shownRatio_ = wanted;
    }
    return shown_;
}

void ArtworkBitmap::Draw(QPainter& painter, int x, int y) const
{
    Draw(painter, QRect(QPoint(x, y), Size()));
}

void ArtworkBitmap::Draw(QPainter& painter, const QRect& target) const
{
    if (IsEmpty()) return;
    const QPixmap& picture = ForRatio(painter.device()->devicePixelRatioF());
    // Saved and restored so that the caller's own render hint survives the drawing.
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawPixmap(target, picture);
    painter.restore();
}
