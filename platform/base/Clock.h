#pragma once

// "Now" for the whole program. Tests pin it through the seam (midnight roll-over, the 31st, the
// year 2000) so nothing depends on the real date.

#include <chrono>
#include <cstdint>

#include "platform/base/CalendarDateTime.h"
#include "platform/base/Seam.h"

using WallTime = std::chrono::system_clock::time_point;
struct ClockTag;
using ClockSeam = Seam<ClockTag, WallTime()>;

WallTime Now();
std::int64_t NowSeconds();
// The local date and time of Now().
CalendarDateTime LocalNow();
