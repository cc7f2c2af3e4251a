#pragma once

// Dialog units to pixels with fixed base units 6 x 13: x * 6 / 4 and y * 13 / 8, rounded to the
// nearest pixel, so a template's size matches its artwork exactly (template 102, 234 x 289
// units, is 351 x 470 pixels).

#include <QFont>
#include <QRect>

int DluToPixelsX(int x);
int DluToPixelsY(int y);
QRect DluRect(int x, int y, int width, int height);

// The font that dialog templates are laid out for: the desktop's general font at a size whose
// texts fit controls sized for an 8-point dialog font. The desktop's own size is larger and cuts
// labels and widens list columns past their lists.
QFont DialogTemplateFont(QFont general);
