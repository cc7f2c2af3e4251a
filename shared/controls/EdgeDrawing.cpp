#include "shared/controls/EdgeDrawing.h"

#include <QPainter>
#include <QPalette>

void Draw3dRect(QPainter& painter, const QRect& rect, const QColor& topLeft,
                const QColor& bottomRight)
{
    if (rect.width() <= 0 || rect.height() <= 0) return;
    const int left = rect.left();
    const int top = rect.top();
    const int width = rect.width();
    const int height = rect.height();
    painter.fillRect(left, top, width - 1, 1, topLeft);
    painter.fillRect(left, top, 1, height - 1, topLeft);
    painter.fillRect(left + width - 1, top, 1, height, bottomRight);
    painter.fillRect(left, top + height - 1, width, 1, bottomRight);
}

void DrawEdge(QPainter& painter, const QRect& rect, EdgeStyle style, const QPalette& palette)
{
    const QColor light = palette.color(QPalette::Light);
    const QColor midlight = palette.color(QPalette::Midlight);
    const QColor dark = palette.color(QPalette::Dark);
    const QColor shadow = palette.color(QPalette::Shadow);
    const QRect inner = rect.adjusted(1, 1, -1, -1);
    if (style == EdgeStyle::Raised) {
        Draw3dRect(painter, rect, midlight, shadow);
        Draw3dRect(painter, inner, light, dark);
    } else if (style == EdgeStyle::Etched) {
        Draw3dRect(painter, rect, dark, light);
        Draw3dRect(painter, inner, light, dark);
    } else {
        Draw3dRect(painter, rect, dark, light);
        Draw3dRect(painter, inner, shadow, midlight);
    }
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
