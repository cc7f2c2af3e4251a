#pragma once

// Seconds since 1970-01-01 00:00 UTC, converted through the system time zone (TZ / tzdata).

#include <cstdint>
#include <optional>

#include "platform/base/CalendarDateTime.h"

// The local date and time of a seconds count; invalid when the conversion rejects it.
CalendarDateTime LocalDateTimeFromSeconds(std::int64_t seconds);

// The seconds count of a local date and time, daylight saving decided by the system;
// nothing when the moment cannot be represented.
std::optional<std::int64_t> SecondsFromLocal(int year, int month, int day, int hour = 0,
                                             int minute = 0, int second = 0);
