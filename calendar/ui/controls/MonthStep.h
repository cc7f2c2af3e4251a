#pragma once

// The spin arrows of both windows step the shown month or year within the years the calendar
// shows; a step past 1900 or 2100 is refused (the window beeps).

#include <optional>

inline constexpr int kFirstShownYear = 1900;
inline constexpr int kLastShownYear = 2100;

struct ShownMonth {
    int year = kFirstShownYear;
    int month = 0;  // 0 = January
};

// One month forward (direction > 0) or back; nothing past a limit.
inline std::optional<ShownMonth> MonthAfterStep(ShownMonth shown, int direction)
{
    const int months = shown.year * 12 + shown.month + (direction > 0 ? 1 : -1);
    const ShownMonth next{months / 12, months % 12};
    if (next.year < kFirstShownYear || next.year > kLastShownYear) return std::nullopt;
    return next;
}

// One year forward or back, the month kept; nothing past a limit.
inline std::optional<ShownMonth> YearAfterStep(ShownMonth shown, int direction)
{
    const ShownMonth next{shown.year + (direction > 0 ? 1 : -1), shown.month};
    if (next.year < kFirstShownYear || next.year > kLastShownYear) return std::nullopt;
    return next;
}
