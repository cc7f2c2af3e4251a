#pragma once

// The classic 3-D edges that the calendar's cells, popups and arrow boxes are drawn with, in the
// colours of a widget's palette: light = highlight, midlight = light, dark = shadow,
// shadow = dark shadow.

#include <QColor>
#include <QRect>

class QPainter;
class QPalette;

// Etched: the groove of a frame (sunken outside, raised inside).
enum class EdgeStyle { Raised, Sunken, Etched };

// A two-pixel edge just inside `rect`.
void DrawEdge(QPainter& painter, const QRect& rect, EdgeStyle style, const QPalette& palette);

// A one-pixel frame inside `rect`: top and left in `topLeft`, bottom and right in `bottomRight`.
void Draw3dRect(QPainter& painter, const QRect& rect, const QColor& topLeft,
                const QColor& bottomRight);

// The dotted rectangle that shows the keyboard focus along the inside of `rect`: every other
// pixel of its edge inverted, so that it shows on any picture.
void DrawFocusRect(QPainter& painter, const QRect& rect);

// The rectangle from (left, top) up to but not including (right, bottom), as the window system
// of the artwork measured rectangles.
constexpr QRect RectFromEdges(int left, int top, int right, int bottom)
{
    return QRect(left, top, right - left, bottom - top);
}
