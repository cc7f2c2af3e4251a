#include "shared/controls/CBitmapButton.h"

#include <QPainter>

namespace {

QPixmap PixmapFromBitmapFile(const QByteArray& bytes)
{
    QPixmap pixmap;
    if (!bytes.isEmpty()) pixmap.loadFromData(bytes, "BMP");
    return pixmap;
}

}  // namespace

CBitmapButton::CBitmapButton(QWidget* parent) : QAbstractButton(parent) {}

bool CBitmapButton::SetPictures(const QPixmap& normal, const QPixmap& pressed,
                                const QPixmap& focused, const QPixmap& disabled)
{
    normal_ = normal;
    pressed_ = pressed;
    focused_ = focused;
    disabled_ = disabled;
    updateGeometry();
    update();
    return !normal_.isNull();
}

bool CBitmapButton::SetBitmapFiles(const QByteArray& normal, const QByteArray& pressed,
                                   const QByteArray& focused, const QByteArray& disabled)
{
    return SetPictures(PixmapFromBitmapFile(normal), PixmapFromBitmapFile(pressed),
                       PixmapFromBitmapFile(focused), PixmapFromBitmapFile(disabled));
}

void CBitmapButton::SizeToContent()
{
    if (!normal_.isNull()) resize(normal_.size());
}

const QPixmap& CBitmapButton::CurrentPicture() const
{
    if (!isEnabled() && !disabled_.isNull()) return disabled_;
    if (isDown() && !pressed_.isNull()) return pressed_;
    if (hasFocus() && !focused_.isNull()) return focused_;
    return normal_;
}

QSize CBitmapButton::sizeHint() const
{
    return normal_.isNull() ? QSize(16, 16) : normal_.size();
}

void CBitmapButton::paintEvent(QPaintEvent*)
{
    const QPixmap& picture = CurrentPicture();
    if (picture.isNull()) return;
    QPainter painter(this);
    painter.drawPixmap(0, 0, picture);
}
