/*
 * Converts between seconds since the epoch and local calendar time, using the C library's time
 * zone rules.
 */
#include "platform/base/SecondsTime.h"

#include <ctime>
#include <limits>

CalendarDateTime LocalDateTimeFromSeconds(std::int64_t seconds)
{
    // Matters where time_t is narrower than 64 bits: the cast below would otherwise change the
    // value.
    if (seconds > std::numeric_limits<std::time_t>::max() ||
        seconds < std::numeric_limits<std::time_t>::min()) {
        return CalendarDateTime::Invalid();
    }
    const auto time = static_cast<std::time_t>(seconds);
    std::tm local{};
    if (localtime_r(&time, &local) == nullptr) return CalendarDateTime::Invalid();
    return CalendarDateTime::FromParts(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                                       local.tm_hour, local.tm_min, local.tm_sec);
}

std::optional<std::int64_t> SecondsFromLocal(int year, int month, int day, int hour, int minute,
                                             int second)
{
    std::tm local{};
    // std::tm counts years from 1900 and months from 0, so March 2000 is stored as 100 and 2.
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    // A negative value lets mktime work out whether summer time applies at that date.
    local.tm_isdst = -1;
    const std::time_t result = std::mktime(&local);
    if (result == static_cast<std::time_t>(-1) &&
        !(local.tm_year == 69 && local.tm_mon == 11 && local.tm_mday == 31)) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(result);
}
