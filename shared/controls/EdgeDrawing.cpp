#include "shared/controls/EdgeDrawing.h"

#include <QPainter>
#include <QPalette>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// The painter's device pixels while it lives: drawing in whole device pixels, so that a line of
// one window pixel has one weight at a fractional scale (at 150 percent a window pixel covers
// one device pixel or two, by its place). A line is as many device pixels wide as fit into every
// window pixel, and begins at the device pixel edge nearest to its window pixel's edge, where Qt
// begins a child widget's device pixels. Under a turning or uneven transform it stays with
// window pixels.
class DevicePixels {
public:
    explicit DevicePixels(QPainter& painter) : painter_(painter)
    {
        const QTransform toDevice = painter.deviceTransform();
        if (toDevice.type() > QTransform::TxScale || toDevice.m11() != toDevice.m22() ||
            toDevice.m11() < 1.0) {
            return;
        }
        toDevice_ = toDevice;
        lineWidth_ = static_cast<int>(std::floor(toDevice.m11()));
        painter.save();
        painter.setWorldTransform(toDevice.inverted() * painter.worldTransform());
        active_ = true;
    }
    ~DevicePixels()
    {
        if (active_) painter_.restore();
    }
    DevicePixels(const DevicePixels&) = delete;
    DevicePixels& operator=(const DevicePixels&) = delete;

    int X(int windowX) const { return Nearest(toDevice_.map(QPointF(windowX, 0)).x()); }
    int Y(int windowY) const { return Nearest(toDevice_.map(QPointF(0, windowY)).y()); }
    int LineWidth() const { return lineWidth_; }

private:
    static int Nearest(double deviceEdge) { return static_cast<int>(std::floor(deviceEdge + 0.5)); }

    QPainter& painter_;
    QTransform toDevice_;
    int lineWidth_ = 1;
    bool active_ = false;
};

// Runs of consecutive window pixels from intervals (first pixel, length), which may overlap or
// touch: merged, in order.
EdgeLattice::Runs MergedRuns(EdgeLattice::Runs intervals)
{
    std::sort(intervals.begin(), intervals.end());
    EdgeLattice::Runs runs;
    for (const auto& [first, length] : intervals) {
        if (!runs.empty() && first <= runs.back().first + runs.back().second) {
            const int end = std::max(runs.back().first + runs.back().second, first + length);
            runs.back().second = end - runs.back().first;
        } else {
            runs.emplace_back(first, length);
        }
    }
    return runs;
}

// The device pixel where window pixel `pixel` of an axis begins a line: a line's width after
// the start of its run, which begins at its own device pixel.
template <typename ToDevice>
int LinePixel(const EdgeLattice::Runs& runs, int pixel, int lineWidth, ToDevice toDevice)
{
    const auto after = std::upper_bound(runs.begin(), runs.end(), pixel,
                                        [](int p, const auto& run) { return p < run.first; });
    if (after != runs.begin()) {
        const auto& [first, length] = *std::prev(after);
        if (pixel < first + length) return toDevice(first) + (pixel - first) * lineWidth;
    }
    return toDevice(pixel);
}

// The device pixels of a frame of `rings` lines inside `rect`. Each side's lines begin where the
// side's first window pixel does, inside the device pixels of the rectangle's window pixels
// however Qt rounds them for a widget (its place and size each, or its edges).
QRect DeviceFrame(const DevicePixels& device, const QRect& rect, int rings,
                  const EdgeLattice* lattice)
{
    EdgeLattice own;
    if (!lattice) {
        own.Add({rect}, rings);
        lattice = &own;
    }
    const int line = device.LineWidth();
    const auto x = [&device](int pixel) { return device.X(pixel); };
    const auto y = [&device](int pixel) { return device.Y(pixel); };
    const int left = LinePixel(lattice->Columns(), rect.left(), line, x);
    const int top = LinePixel(lattice->Rows(), rect.top(), line, y);
    const int right = LinePixel(lattice->Columns(), rect.left() + rect.width() - 1, line, x) + line;
    const int bottom = LinePixel(lattice->Rows(), rect.top() + rect.height() - 1, line, y) + line;
    return QRect(left, top, right - left, bottom - top);
}

// One ring of lines `line` device pixels wide along the inside of `frame` (device pixels).
void FillRing(QPainter& painter, const QRect& frame, int line, const QColor& topLeft,
              const QColor& bottomRight)
{
    if (frame.width() < line || frame.height() < line) return;
    const int left = frame.left();
    const int top = frame.top();
    const int width = frame.width();
    const int height = frame.height();
    painter.fillRect(left, top, width - line, line, topLeft);
    painter.fillRect(left, top, line, height - line, topLeft);
    painter.fillRect(left + width - line, top, line, height, bottomRight);
    painter.fillRect(left, top + height - line, width, line, bottomRight);
}

void DrawEdgeRings(QPainter& painter, const QRect& rect, EdgeStyle style, const QPalette& palette,
                   const QColor* middle, const EdgeLattice* lattice)
{
    if (rect.width() <= 0 || rect.height() <= 0) return;
    const QColor light = palette.color(QPalette::Light);
    const QColor midlight = palette.color(QPalette::Midlight);
    const QColor dark = palette.color(QPalette::Dark);
    const QColor shadow = palette.color(QPalette::Shadow);
    const DevicePixels device(painter);
    const int line = device.LineWidth();
    const QRect outer = DeviceFrame(device, rect, 2, lattice);
    const QRect inner = outer.adjusted(line, line, -line, -line);
    if (middle) painter.fillRect(outer, *middle);
    if (style == EdgeStyle::Raised) {
        FillRing(painter, outer, line, midlight, shadow);
        FillRing(painter, inner, line, light, dark);
    } else if (style == EdgeStyle::Etched) {
        FillRing(painter, outer, line, dark, light);
        FillRing(painter, inner, line, light, dark);
    } else {
        FillRing(painter, outer, line, dark, light);
        FillRing(painter, inner, line, shadow, midlight);
    }
}

void DrawOneRing(QPainter& painter, const QRect& rect, const QColor& topLeft,
                 const QColor& bottomRight, const QColor* middle)
{
    if (rect.width() <= 0 || rect.height() <= 0) return;
    const DevicePixels device(painter);
    const QRect frame = DeviceFrame(device, rect, 1, nullptr);
    if (middle) painter.fillRect(frame, *middle);
    FillRing(painter, frame, device.LineWidth(), topLeft, bottomRight);
}

}  // namespace

void EdgeLattice::Add(const std::vector<QRect>& rects, int lines)
{
    Runs columns = columns_;
    Runs rows = rows_;
    for (const QRect& rect : rects) {
        if (rect.width() <= 0 || rect.height() <= 0) continue;
        columns.emplace_back(rect.left(), lines);
        columns.emplace_back(rect.left() + rect.width() - lines, lines);
        rows.emplace_back(rect.top(), lines);
        rows.emplace_back(rect.top() + rect.height() - lines, lines);
    }
    columns_ = MergedRuns(std::move(columns));
    rows_ = MergedRuns(std::move(rows));
}

void Draw3dRect(QPainter& painter, const QRect& rect, const QColor& topLeft,
                const QColor& bottomRight)
{
    DrawOneRing(painter, rect, topLeft, bottomRight, nullptr);
}

void DrawFilled3dRect(QPainter& painter, const QRect& rect, const QColor& topLeft,
                      const QColor& bottomRight, const QColor& middle)
{
    DrawOneRing(painter, rect, topLeft, bottomRight, &middle);
}

void DrawEdge(QPainter& painter, const QRect& rect, EdgeStyle style, const QPalette& palette,
              const EdgeLattice* lattice)
{
    DrawEdgeRings(painter, rect, style, palette, nullptr, lattice);
}

void DrawFilledEdge(QPainter& painter, const QRect& rect, EdgeStyle style,
                    const QPalette& palette, const QColor& middle, const EdgeLattice* lattice)
{
    DrawEdgeRings(painter, rect, style, palette, &middle, lattice);
}

void DrawFocusRect(QPainter& painter, const QRect& rect)
{
    if (rect.width() <= 0 || rect.height() <= 0) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setCompositionMode(QPainter::CompositionMode_Difference);
    const int right = rect.left() + rect.width() - 1;
    const int bottom = rect.top() + rect.height() - 1;
    // Pixel by pixel around the edge, each corner once, so that no pixel is inverted twice.
    int step = 0;
    const auto dot = [&painter, &step](int x, int y) {
        if (step++ % 2 == 0) painter.fillRect(x, y, 1, 1, Qt::white);
    };
    for (int x = rect.left(); x < right; ++x) dot(x, rect.top());
    for (int y = rect.top(); y < bottom; ++y) dot(right, y);
    for (int x = right; x > rect.left(); --x) dot(x, bottom);
    for (int y = bottom; y > rect.top(); --y) dot(rect.left(), y);
    painter.restore();
}
