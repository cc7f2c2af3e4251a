#include "platform/ui/DialogUnits.h"

#include <cmath>

namespace {

int MulDivRounded(int value, int numerator, int denominator)
{
    return static_cast<int>(std::lround(static_cast<double>(value) * numerator / denominator));
}

}  // namespace

int DluToPixelsX(int x) { return MulDivRounded(x, 6, 4); }
int DluToPixelsY(int y) { return MulDivRounded(y, 13, 8); }

QRect DluRect(int x, int y, int width, int height)
{
    const int left = DluToPixelsX(x);
    const int top = DluToPixelsY(y);
    return QRect(left, top, DluToPixelsX(x + width) - left, DluToPixelsY(y + height) - top);
}

QFont DialogTemplateFont(QFont general)
{
    general.setPixelSize(10);
    return general;
}
