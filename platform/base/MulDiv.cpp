/*
 * Scales in double, where the product cannot overflow: 5 * 1 / 2 gives 3.
 */
#include "platform/base/MulDiv.h"

#include <cmath>

int MulDiv(int value, int numerator, int denominator)
{
    if (denominator == 0) return -1;
    return static_cast<int>(std::lround(static_cast<double>(value) * numerator / denominator));
}
