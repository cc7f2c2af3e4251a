#pragma once

// What the start-up checks ask of the screen, and whether the desktop has a notification area.
// Tests set both through the seams.

#include "platform/base/Seam.h"

struct DisplayMetrics {
    int logicalDpiX = 96;
    int bitsPerPixel = 24;
};

struct DisplayMetricsTag;
using DisplayMetricsSeam = Seam<DisplayMetricsTag, DisplayMetrics()>;
struct TrayAvailableTag;
using TrayAvailableSeam = Seam<TrayAvailableTag, bool()>;

DisplayMetrics CurrentDisplayMetrics();
bool IsSystemTrayAvailable();
