/*
 * Converts dialog units to whole pixels and sets the template font's size.
 */
#include "platform/ui/DialogUnits.h"

#include "platform/base/MulDiv.h"

int DluToPixelsX(int x) { return MulDiv(x, 6, 4); }
int DluToPixelsY(int y) { return MulDiv(y, 13, 8); }

QRect DluRect(int x, int y, int width, int height)
{
    const int left = DluToPixelsX(x);
    const int top = DluToPixelsY(y);
    // Edges are converted, not sizes, so neighbours meet without gaps: y 1, height 1 runs from
    // pixel 2 to 3.
    return QRect(left, top, DluToPixelsX(x + width) - left, DluToPixelsY(y + height) - top);
}

QFont DialogTemplateFont(QFont general)
{
    general.setPixelSize(10);
    return general;
}
