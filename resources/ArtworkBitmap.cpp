#include "resources/ArtworkBitmap.h"

#include <QPainter>

namespace {

QImage DecodeBitmap(const QByteArray& bytes)
{
    return bytes.isEmpty() ? QImage() : QImage::fromData(bytes, "BMP");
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
    QImage picture = twoX;
    if (!qFuzzyCompare(ratio, 2.0)) {
        const QSize size(qRound(oneX.width() * ratio), qRound(oneX.height() * ratio));
        picture = twoX.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    picture.setDevicePixelRatio(ratio);
    return picture;
}

bool ArtworkBitmap::Load(int id, ResourceSet set)
{
    *this = ArtworkBitmap();
    oneX_ = DecodeBitmap(LoadBitmapResource(id, set));
    if (oneX_.isNull()) return false;
    id_ = id;
    set_ = set;
    numbered_ = true;
    return true;
}

ArtworkBitmap ArtworkBitmap::FromImages(const QImage& oneX, const QImage& twoX)
{
    ArtworkBitmap bitmap;
    bitmap.oneX_ = oneX;
    bitmap.twoX_ = twoX;
    bitmap.twoXRead_ = true;
    return bitmap;
}

const QImage& ArtworkBitmap::TwoX() const
{
    if (!twoXRead_) {
        twoXRead_ = true;
        if (numbered_) twoX_ = DecodeBitmap(LoadBitmapResource(id_, set_, 2));
    }
    return twoX_;
}

const QPixmap& ArtworkBitmap::ForRatio(qreal ratio) const
{
    const qreal wanted = ratio <= 1.0 ? 1.0 : ratio;
    if (shown_.isNull() != oneX_.isNull() || !qFuzzyCompare(shownRatio_, wanted)) {
        shown_ = QPixmap::fromImage(PictureForRatio(oneX_, wanted > 1.0 ? TwoX() : QImage(), wanted));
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
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawPixmap(target, picture);
    painter.restore();
}
