/*
 * Converts between calendar parts and the day value, going through a whole day number counted from
 * 1970-01-01. FromParts checks the parts, then joins the day number and the time fraction; Split
 * undoes this, and the part getters and DateOnly all rest on it.
 */
#include "platform/base/CalendarDateTime.h"

#include <cmath>
#include <cstdint>

namespace {

// Days from 1 January of year 0 (proleptic Gregorian) to the given date; 30 Dec 1899 is the
// epoch of the day value.
constexpr std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d)
{
    // Years are counted from March, so January and February belong to the year before and a leap
    // day comes last.
    y -= m <= 2;
    // Rounds down for negative years too, which keeps yoe within 0 to 399.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    // Day of the March-based year from 0: 1 May is month 2, (153 * 2 + 2) / 5 = 61, the days of
    // March and April.
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;  // days since 1970-01-01
}

struct CivilDate {
    std::int64_t year;
    unsigned month;
    unsigned day;
};

CivilDate CivilFromDays(std::int64_t z)
{
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    // Leap days are taken out before dividing: day 1460, the 29 February ending the fourth year,
    // gives 1459 / 365 = 3, not 4.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    // January and February go back to the calendar year that follows their March-based one.
    return {y + (m <= 2), m, d};
}

// Comes to -25569; subtracting it turns a 1970 day number into a day value.
constexpr std::int64_t kEpochFrom1970 = DaysFromCivil(1899, 12, 30);
constexpr double kHalfSecond = 0.5 / 86400.0;

}  // namespace

bool CalendarDateTime::IsLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int CalendarDateTime::DaysInMonth(int year, int month)
{
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

CalendarDateTime CalendarDateTime::FromParts(int year, int month, int day, int hour, int minute,
                                             int second)
{
    // The ranges are checked before the casts to unsigned below, so no negative month or day gets
    // that far.
    if (year < 100 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > DaysInMonth(year, month) || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
        second < 0 || second > 59) {
        return Invalid();
    }
    const auto days = static_cast<double>(
        DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) -
        kEpochFrom1970);
    const double fraction = (hour * 3600 + minute * 60 + second) / 86400.0;
    // Before the epoch the fraction runs away from zero, as the stored format has it.
    return {days < 0 ? days - fraction : days + fraction, Status::Valid};
}

CalendarDateTime::Parts CalendarDateTime::Split() const
{
    Parts parts;
    // The parts are all 0 here, which no valid month or day can be.
    if (status_ != Status::Valid) return parts;
    // Round to the nearest second first, so that 0.99999999 days reads as the next midnight.
    const double magnitude = std::fabs(value_) + kHalfSecond;
    double wholeDays = std::floor(magnitude);
    // The remainder keeps the result within 0 to 86399.
    const auto secondsOfDay =
        static_cast<int>(std::floor((magnitude - wholeDays) * 86400.0)) % 86400;
    // The sign goes back on the whole days only: -2.75 is day -2 at 18:00, and -0.25 reads as 0.25
    // does, 06:00 on the epoch day.
    if (value_ < 0) wholeDays = -wholeDays;
    const auto days = static_cast<std::int64_t>(wholeDays) + kEpochFrom1970;
    const CivilDate civil = CivilFromDays(days);
    parts.year = static_cast<int>(civil.year);
    parts.month = static_cast<int>(civil.month);
    parts.day = static_cast<int>(civil.day);
    parts.hour = secondsOfDay / 3600;
    parts.minute = secondsOfDay / 60 % 60;
    parts.second = secondsOfDay % 60;
    parts.dayOfYear = static_cast<int>(days - DaysFromCivil(civil.year, 1, 1)) + 1;
    // 1970-01-01 was a Thursday (5 with Sunday = 1).
    parts.dayOfWeek = static_cast<int>(((days % 7) + 7 + 4) % 7) + 1;
    return parts;
}

int CalendarDateTime::Year() const { return Split().year; }
int CalendarDateTime::Month() const { return Split().month; }
int CalendarDateTime::Day() const { return Split().day; }
int CalendarDateTime::Hour() const { return Split().hour; }
int CalendarDateTime::Minute() const { return Split().minute; }
int CalendarDateTime::Second() const { return Split().second; }
int CalendarDateTime::DayOfYear() const { return Split().dayOfYear; }
int CalendarDateTime::DayOfWeek() const { return Split().dayOfWeek; }

CalendarDateTime CalendarDateTime::DateOnly() const
{
    if (status_ != Status::Valid) return *this;
    // Split rounds to the second, so a time less than half a second before midnight gives the next
    // day.
    const Parts parts = Split();
    return FromParts(parts.year, parts.month, parts.day);
}
