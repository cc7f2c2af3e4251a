#include "tests/support/core/ScopedClockOverride.h"

ScopedClockOverride::ScopedClockOverride(std::int64_t fixedSeconds)
    : ScopedSeam([fixedSeconds] { return WallTime{std::chrono::seconds{fixedSeconds}}; })
{
}
