/*
 * Reads the time through one replaceable function, so the seconds and the local date both follow
 * whatever a seam installs.
 */
#include "platform/base/Clock.h"

#include "platform/base/SecondsTime.h"

WallTime Now()
{
    const auto& source = ClockSeam::Override();
    return source ? source() : std::chrono::system_clock::now();
}

std::int64_t NowSeconds()
{
    return std::chrono::duration_cast<std::chrono::seconds>(Now().time_since_epoch()).count();
}

CalendarDateTime LocalNow() { return LocalDateTimeFromSeconds(NowSeconds()); }
