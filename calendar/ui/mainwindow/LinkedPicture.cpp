/*
 * Load decodes the picture and forgets where the last one was drawn; Draw then places it and
 * records the rectangle that Contains tests points against.
 */
#include "calendar/ui/mainwindow/LinkedPicture.h"

#include <QPainter>

namespace {

// Plain division rounds toward zero; this rounds down, so -5 gives -3, not -2.
int FloorHalf(int value) { return value >= 0 ? value / 2 : -((-value + 1) / 2); }

}  // namespace

QPoint LinkedPictureOffset(const QSize& area, const QSize& picture)
{
    // A 40x20 picture in a 100x50 area goes to (30, 29), leaving row 49 free.
    return {FloorHalf(area.width() - picture.width()), area.height() - picture.height() - 1};
}

bool LinkedPicture::Load(std::int32_t size, const std::vector<std::uint8_t>& bytes)
{
    drawnRect_ = QRect();
    // size is only tested for being positive; the length passed on is that of bytes.
    present_ = size > 0 && !bytes.empty() && image_.LoadFromBytes(QByteArray(reinterpret_cast<const char*>(bytes.data()),
                                                      static_cast<qsizetype>(bytes.size())));
    return present_;
}

void LinkedPicture::Draw(QPainter& painter, const QRect& area)
{
    if (!present_ || area.isEmpty()) return;
    const QSize picture(image_.Width(), image_.Height());
    const QPoint topLeft = area.topLeft() + LinkedPictureOffset(area.size(), picture);
    drawnRect_ = QRect(topLeft, picture);
    // The picture may be larger than its area; it is cut at the area's edges, so it never
    // covers the controls around it.
    painter.save();
    painter.setClipRect(area);
    image_.Draw(painter, topLeft.x(), topLeft.y());
    painter.restore();
}

bool LinkedPicture::Contains(const QPoint& point) const
{
    return present_ && drawnRect_.contains(point);
}
