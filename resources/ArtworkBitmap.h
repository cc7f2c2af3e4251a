#pragma once

// A numbered bitmap of the artwork as a window draws it. The window lays it out at its 1x size
// (the size its layout is made for) and paints it from the set drawn for the screen's device
// pixel ratio, so that at 200 percent it is as sharp as the text beside it:
//   ratio 1 or less  the 1x bitmap;
//   ratio 2          the 2x bitmap, pixel for pixel;
//   between 1 and 2  the 2x bitmap scaled down smoothly to the ratio (never the 1x one enlarged);
//   above 2          the 2x bitmap scaled smoothly to the ratio.
// A numbered bitmap is decoded when it is first drawn, from the one set its ratio needs, and
// only the picture drawn is kept: a window on a 1x screen never reads the 2x set, one on a 2x
// screen never decodes the 1x set (its size comes from the file's header), and a bitmap that
// is never drawn (the side panel's while it is hidden) is never decoded.

#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QSize>

#include "resources/Resources.h"

class QPainter;

class ArtworkBitmap {
public:
    ArtworkBitmap() = default;

    // Bitmap `id` of the set; false, and empty, when the set has no such bitmap.
    bool Load(int id, ResourceSet set = ResourceSet::Calendar);
    // A picture that is not a numbered bitmap (tests, pictures from elsewhere): `twoX`, when
    // given, is its 2x form.
    static ArtworkBitmap FromImages(const QImage& oneX, const QImage& twoX = {});

    bool IsEmpty() const { return size_.isEmpty(); }
    // The size in the window's (logical) pixels: the 1x bitmap's size.
    QSize Size() const { return size_; }
    int Width() const { return size_.width(); }
    int Height() const { return size_.height(); }

    // The picture for a device with `ratio` device pixels per logical pixel, its own device
    // pixel ratio set so that it covers Size() logical pixels. Null when empty.
    const QPixmap& ForRatio(qreal ratio) const;

    // At its size with its top-left corner at (x, y), from the set for the painter's device.
    void Draw(QPainter& painter, int x, int y) const;
    // Stretched over `target` without smoothing, as a bitmap is stretched onto a window.
    void Draw(QPainter& painter, const QRect& target) const;

private:
    // The picture for `ratio` (> 0) from the set it needs.
    QImage Picture(qreal ratio) const;

    int id_ = 0;
    ResourceSet set_ = ResourceSet::Calendar;
    bool numbered_ = false;
    QSize size_;
    // Only for pictures that are not numbered bitmaps, which cannot be read again.
    QImage oneX_;
    QImage twoX_;
    mutable QPixmap shown_;
    mutable qreal shownRatio_ = 0;
};

// The rule above on two pictures; the 1x picture stands in when the 2x one is missing.
QImage PictureForRatio(const QImage& oneX, const QImage& twoX, qreal ratio);
