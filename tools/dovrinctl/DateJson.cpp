/*
 * Turns calendar dates into JSON objects and back, and reads and writes the plain day form used on
 * the command line. Both JSON directions share one table of status names and one range test for
 * the day count, so a count that names no date goes out as a bare number and is refused on the way
 * in. All text dates pass through one strict parser, which checks the shape first and then lets
 * the calendar's own date type judge the parts.
 */
#include "tools/dovrinctl/DateJson.h"

#include <array>
#include <cstdio>

namespace {

// Indexed by the number of CalendarDateTime::Status in both directions, so the order here must
// follow that enum.
constexpr std::array<const char*, 3> kStatusNames = {"valid", "invalid", "null"};

// A day count outside the years a calendar date holds names no day, and its parts would not fit
// the numbers they are worked out in.
bool InTheDatesYears(double value)
{
    // Both bounds are worked out once, on the first call. A NaN fails both comparisons and so
    // counts as outside.
    static const double first = CalendarDateTime::FromParts(100, 1, 1, 23, 59, 59).Value();
    static const double last = CalendarDateTime::FromParts(9999, 12, 31, 23, 59, 59).Value();
    return value >= first && value <= last;
}

// Reads exactly `count` digits at text[at...].
std::optional<int> Digits(std::string_view text, std::size_t at, std::size_t count)
{
    // Tested before the loop, so that no index runs past the text. Signs and spaces are refused
    // too, as each character must be a digit: "0207" goes 0, 2, 20, 207.
    if (at + count > text.size()) return std::nullopt;
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

std::optional<CalendarDateTime> ParseDateTime(std::string_view text)
{
    // The length comes first because the fixed positions after it need all 19 characters.
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' ||
        text[13] != ':' || text[16] != ':') {
        return std::nullopt;
    }
    const auto year = Digits(text, 0, 4), month = Digits(text, 5, 2), day = Digits(text, 8, 2),
               hour = Digits(text, 11, 2), minute = Digits(text, 14, 2),
               second = Digits(text, 17, 2);
    if (!year || !month || !day || !hour || !minute || !second) return std::nullopt;
    const auto date = CalendarDateTime::FromParts(*year, *month, *day, *hour, *minute, *second);
    // Digits looks at form alone and lets 99 through as a month; whether the parts make a date is
    // decided here.
    if (!date.IsValid()) return std::nullopt;
    return date;
}

}  // namespace

Json DateToJson(const CalendarDateTime& date)
{
    const auto status = static_cast<std::size_t>(date.GetStatus());
    // A status number beyond the table, as a damaged file may hold, prints as "?", which
    // DateFromJson does not take back.
    const char* statusName = status < kStatusNames.size() ? kStatusNames[status] : "?";
    // A damaged data file may hold any number: one of no date is shown as it is.
    if (!InTheDatesYears(date.Value())) {
        return Json::object({{"value", date.Value()}, {"status", statusName}});
    }
    // The parts of the day value, whatever the status says about it.
    const CalendarDateTime parts(date.Value(), CalendarDateTime::Status::Valid);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", parts.Year(), parts.Month(),
                  parts.Day(), parts.Hour(), parts.Minute(), parts.Second());
    return Json::object({{"date", text}, {"status", statusName}});
}

CalendarDateTime DateFromJson(const Json& json, std::string_view what)
{
    RequireJsonObject(json, what);
    const Json* statusJson = FindJsonMember(json, "status");
    const std::string statusName =
        statusJson == nullptr ? "valid" : JsonString(*statusJson, std::string(what) + ".status");
    // The index at which the search stops is the status itself: "null" stops at 2, and an unknown
    // name runs on to 3, the table's size.
    std::size_t status = 0;
    while (status < kStatusNames.size() && statusName != kStatusNames[status]) ++status;
    if (status == kStatusNames.size()) {
        throw JsonError(std::string(what) + ".status must be valid, invalid or null");
    }
    double value = 0;
    // When "value" is present, "date" is not looked at, not even for its form. The range test also
    // turns away the out-of-range counts that DateToJson writes.
    if (const Json* valueJson = FindJsonMember(json, "value")) {
        value = JsonNumber(*valueJson, std::string(what) + ".value");
        if (!InTheDatesYears(value)) {
            throw JsonError(std::string(what) +
                            ".value must be a day count within the years 100 to 9999");
        }
    } else if (const Json* dateJson = FindJsonMember(json, "date")) {
        const auto date = ParseDateTime(JsonString(*dateJson, std::string(what) + ".date"));
        if (!date) throw JsonError(std::string(what) + ".date must be YYYY-MM-DDTHH:MM:SS");
        value = date->Value();
    } else {
        // A date is needed whatever the status says, even for "invalid" and "null".
        throw JsonError(std::string(what) + " needs a date");
    }
    return {value, static_cast<CalendarDateTime::Status>(status)};
}

std::optional<CalendarDateTime> ParseDay(std::string_view text)
{
    // Ten characters and the nine of "T00:00:00" make the 19 that ParseDateTime asks for.
    if (text.size() != 10) return std::nullopt;
    const auto date = ParseDateTime(std::string(text) + "T00:00:00");
    return date;
}

// Leaves out the time and the status and, unlike DateToJson, makes no range test, so the caller
// must pass a date whose parts can be read.
std::string FormatDay(const CalendarDateTime& date)
{
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.Year(), date.Month(), date.Day());
    return text;
}
