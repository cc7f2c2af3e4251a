/*
 * Reports the primary screen's density and colour depth and whether a tray is available, each
 * answered by an override first when one is set.
 */
#include "platform/ui/DisplayMetrics.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSystemTrayIcon>

DisplayMetrics CurrentDisplayMetrics()
{
    if (const auto& seam = DisplayMetricsSeam::Override()) return seam();
    DisplayMetrics metrics;
    // Without a primary screen the struct's defaults stand: 96 dpi and 24 bits.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // Qt scales for high-DPI screens itself; the check sees the logical resolution.
        metrics.logicalDpiX = static_cast<int>(screen->logicalDotsPerInchX() /
                                               screen->devicePixelRatio());
        metrics.bitsPerPixel = screen->depth();
    }
    return metrics;
}

bool IsSystemTrayAvailable()
{
    if (const auto& seam = TrayAvailableSeam::Override()) return seam();
    return QSystemTrayIcon::isSystemTrayAvailable();
}
