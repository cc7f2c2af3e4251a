#pragma once

// Calendar dates in dovrinctl's JSON: {"date":"YYYY-MM-DDTHH:MM:SS","status":"valid|invalid|null"};
// a day count outside the years 100 to 9999, which names no date, as {"value":N,"status":...}
// (null where it is no number at all).

#include <optional>
#include <string>
#include <string_view>

#include "platform/base/CalendarDateTime.h"
#include "tools/dovrinctl/Json.h"

Json DateToJson(const CalendarDateTime& date);
// Also takes an optional "value" member, the day count itself (within the years 100 to 9999),
// which then wins over "date".
CalendarDateTime DateFromJson(const Json& json, std::string_view what);

// "YYYY-MM-DD" as a valid day at 00:00, or nothing.
std::optional<CalendarDateTime> ParseDay(std::string_view text);
std::string FormatDay(const CalendarDateTime& date);
