#pragma once

// The small picture with a link that a data file may carry: a whole .bmp file, drawn centred at
// the bottom of its area, and the rectangle where it was drawn, which takes the clicks.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <cstdint>
#include <vector>

#include "shared/imaging/CDibImage.h"

class QPainter;

// The picture's top-left corner inside an area of the given size: centred across (rounded
// down), its last row one pixel above the area's bottom.
QPoint LinkedPictureOffset(const QSize& area, const QSize& picture);

class LinkedPicture {
public:
    // Present only when the size is above 0 and the bytes are a .bmp file the reader accepts;
    // anything else is treated as absent.
    bool Load(std::int32_t size, const std::vector<std::uint8_t>& bytes);
    bool IsPresent() const { return present_; }

    // Draws into the area (window coordinates) and remembers where.
    void Draw(QPainter& painter, const QRect& area);
    // False until the picture has been drawn.
    bool Contains(const QPoint& point) const;
    const QRect& DrawnRect() const { return drawnRect_; }

private:
    CDibImage image_;
    bool present_ = false;
    QRect drawnRect_;
};
