#pragma once

// Dialog units to pixels with fixed base units 6 x 13: x * 6 / 4 and y * 13 / 8, rounded as the
// original templates were, so template sizes match their artwork exactly.

#include <QRect>

int DluToPixelsX(int x);
int DluToPixelsY(int y);
QRect DluRect(int x, int y, int width, int height);
