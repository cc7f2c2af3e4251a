/*
 * Keeps four faces and chooses one at each paint from the widget's enabled, down and focus state.
 * The three public setters turn their input into artwork bitmaps and meet in one function that
 * replaces all four faces together, so a face left out of a call is cleared, not kept from before.
 * The normal face alone gives the size hint and the setters' result.
 */
#include "shared/controls/CBitmapButton.h"

#include <QPainter>

#include "shared/controls/EdgeDrawing.h"

namespace {

ArtworkBitmap FromPixmap(const QPixmap& pixmap)
{
    return ArtworkBitmap::FromImages(pixmap.isNull() ? QImage() : pixmap.toImage());
}

ArtworkBitmap FromBitmapFile(const QByteArray& bytes)
{
    return ArtworkBitmap::FromImages(bytes.isEmpty() ? QImage() : QImage::fromData(bytes, "BMP"));
}

}  // namespace

CBitmapButton::CBitmapButton(QWidget* parent) : QAbstractButton(parent) {}

bool CBitmapButton::SetPictures(const QPixmap& normal, const QPixmap& pressed,
                                const QPixmap& focused, const QPixmap& disabled)
{
    return SetFaces(FromPixmap(normal), FromPixmap(pressed), FromPixmap(focused),
                    FromPixmap(disabled));
}

bool CBitmapButton::SetBitmapFiles(const QByteArray& normal, const QByteArray& pressed,
                                   const QByteArray& focused, const QByteArray& disabled)
{
    return SetFaces(FromBitmapFile(normal), FromBitmapFile(pressed), FromBitmapFile(focused),
                    FromBitmapFile(disabled));
}

bool CBitmapButton::SetBitmap(int id, ResourceSet set)
{
    ArtworkBitmap normal;
    normal.Load(id, set);
    return SetFaces(normal, {}, {}, {});
}

bool CBitmapButton::SetFaces(const ArtworkBitmap& normal, const ArtworkBitmap& pressed,
                             const ArtworkBitmap& focused, const ArtworkBitmap& disabled)
{
    normal_ = normal;
    pressed_ = pressed;
    focused_ = focused;
    disabled_ = disabled;
    // The size hint follows the normal face, so a layout has to ask for it again.
    updateGeometry();
    update();
    return !normal_.IsEmpty();
}

void CBitmapButton::SizeToContent()
{
    if (!normal_.IsEmpty()) resize(normal_.Size());
}

const ArtworkBitmap& CBitmapButton::CurrentFace() const
{
    // The order settles overlapping states. A button that is down and focused shows the pressed
    // face, or the focused one when there is no pressed face.
    if (!isEnabled() && !disabled_.IsEmpty()) return disabled_;
    if (isDown() && !pressed_.IsEmpty()) return pressed_;
    if (hasFocus() && !focused_.IsEmpty()) return focused_;
    return normal_;
}

const QPixmap& CBitmapButton::CurrentPicture() const
{
    return CurrentFace().ForRatio(devicePixelRatioF());
}

QSize CBitmapButton::sizeHint() const
{
    // With no normal face the hint is 16 by 16, whereas SizeToContent() leaves the present size
    // alone.
    return normal_.IsEmpty() ? QSize(16, 16) : normal_.Size();
}

void CBitmapButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    CurrentFace().Draw(painter, 0, 0);
    // Without a picture of its own for the focus, the focus shows as the dotted rectangle.
    if (hasFocus() && focused_.IsEmpty()) DrawFocusRect(painter, rect().adjusted(2, 2, -2, -2));
}
