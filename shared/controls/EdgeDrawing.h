#pragma once

// The classic 3-D edges that the calendar's cells, popups and arrow boxes are drawn with, in the
// colours of a widget's palette: light = highlight, midlight = light, dark = shadow,
// shadow = dark shadow.
//
// Their lines are drawn in whole device pixels: at a fractional scale (125 to 175 percent) each
// line is as wide as every other, where window pixels would make some one device pixel wide and
// some two. A line takes as many device pixels as fit into every window pixel; where a window
// pixel covers more, the rest stays as it was.

#include <QColor>
#include <QRect>
#include <utility>
#include <vector>

class QPainter;
class QPalette;

// Etched: the groove of a frame (sunken outside, raised inside).
enum class EdgeStyle { Raised, Sunken, Etched };

// Where frames drawn together touch or overlap (the cells of a grid, which share their frames):
// lines that lie next to each other in window pixels stay next to each other in device pixels,
// and a line two frames share falls on the same device pixels for both. A lone frame needs none.
class EdgeLattice {
public:
    EdgeLattice() = default;
    // The frames of `rects`, each `lines` lines deep along the inside of its rectangle.
    void Add(const std::vector<QRect>& rects, int lines);

    // The runs of window pixels that lines cover, across (columns) and down (rows): first
    // pixel and length, in order.
    using Runs = std::vector<std::pair<int, int>>;
    const Runs& Columns() const { return columns_; }
    const Runs& Rows() const { return rows_; }

private:
    Runs columns_;
    Runs rows_;
};

// A two-pixel edge just inside `rect`; `lattice` holds the frames it is drawn with.
void DrawEdge(QPainter& painter, const QRect& rect, EdgeStyle style, const QPalette& palette,
              const EdgeLattice* lattice = nullptr);
// The same over `rect` filled with `middle`, which reaches the edge's lines in device pixels.
void DrawFilledEdge(QPainter& painter, const QRect& rect, EdgeStyle style,
                    const QPalette& palette, const QColor& middle,
                    const EdgeLattice* lattice = nullptr);

// A one-pixel frame inside `rect`: top and left in `topLeft`, bottom and right in `bottomRight`.
void Draw3dRect(QPainter& painter, const QRect& rect, const QColor& topLeft,
                const QColor& bottomRight);
// The same over `rect` filled with `middle`, which reaches the frame's line in device pixels.
void DrawFilled3dRect(QPainter& painter, const QRect& rect, const QColor& topLeft,
                      const QColor& bottomRight, const QColor& middle);

// The dotted rectangle that shows the keyboard focus along the inside of `rect`: every other
// pixel of its edge inverted, so that it shows on any picture.
void DrawFocusRect(QPainter& painter, const QRect& rect);

// The rectangle from (left, top) up to but not including (right, bottom), as the window system
// of the artwork measured rectangles.
constexpr QRect RectFromEdges(int left, int top, int right, int bottom)
{
    return QRect(left, top, right - left, bottom - top);
}
