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
