#pragma once

// What the window tests share: one QApplication for the test program, and mouse and key events
// delivered through the application as the window system would deliver them.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include "tests/support/ui/TestApplication.h"

inline void SendMouse(QWidget* widget, QEvent::Type type, const QPoint& point,
                      Qt::MouseButton button = Qt::LeftButton,
                      Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : button;
    QMouseEvent event(type, QPointF(point), QPointF(widget->mapToGlobal(point)), button, held,
                      modifiers);
    QApplication::sendEvent(widget, &event);
}

inline void Click(QWidget* widget, const QPoint& point, Qt::MouseButton button = Qt::LeftButton)
{
    SendMouse(widget, QEvent::MouseButtonPress, point, button);
    SendMouse(widget, QEvent::MouseButtonRelease, point, button);
}

inline void SendKey(QWidget* widget, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
}

inline QImage Render(QWidget* widget)
{
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

inline QRgb Rgb(int r, int g, int b) { return qRgb(r, g, b); }

// True when some pixel of `area` satisfies `test`.
template <typename Test>
bool HasPixelWhere(const QImage& image, const QRect& area, Test test)
{
    const QRect clipped = area & image.rect();
    for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
        for (int x = clipped.left(); x <= clipped.right(); ++x) {
            if (test(QColor(image.pixel(x, y)))) return true;
        }
    }
    return false;
}

// True when some pixel of `area` has exactly `color`.
inline bool HasPixel(const QImage& image, const QRect& area, QRgb color)
{
    return HasPixelWhere(image, area, [color](const QColor& pixel) {
        return (pixel.rgb() & 0xFFFFFF) == (color & 0xFFFFFF);
    });
}
