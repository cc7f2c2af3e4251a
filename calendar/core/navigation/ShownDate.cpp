/*
 * Steps a shown month or day by counting and range tests, so a step that leaves the shown years
 * gives nothing. ShownDate leaves the year and month arithmetic to YearMonth and then fits the day
 * into the month it gets back.
 */
#include "calendar/core/navigation/ShownDate.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace {

constexpr std::array<std::string_view, 12> kEnglishMonthNames{
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};

// Months counted from January of year 0, so that a step is one addition.
constexpr std::int64_t MonthCount(int year, int month)
{
    return std::int64_t{year} * 12 + month - 1;
}

constexpr std::int64_t kFirstMonthCount = MonthCount(kFirstShownYear, 1);
constexpr std::int64_t kLastMonthCount = MonthCount(kLastShownYear, 12);

}  // namespace

std::string_view EnglishMonthName(int month)
{
    if (month < 1 || month > 12) return {};
    return kEnglishMonthNames[static_cast<std::size_t>(month - 1)];
}

std::optional<YearMonth> YearMonth::Of(int year, int month)
{
    if (month < 1 || month > 12 || year < kFirstShownYear || year > kLastShownYear) {
        return std::nullopt;
    }
    return YearMonth(year, month);
}

std::optional<YearMonth> YearMonth::MonthsLater(int months) const
{
    // December 1999 is count 1999 * 12 + 11 = 23999; one month later is 24000, which splits into
    // year 2000 and remainder 0, January.
    const std::int64_t count = MonthCount(year_, month_) + months;
    if (count < kFirstMonthCount || count > kLastMonthCount) return std::nullopt;
    return YearMonth(static_cast<int>(count / 12), static_cast<int>(count % 12) + 1);
}

std::optional<YearMonth> YearMonth::YearsLater(int years) const
{
    // Widened before the addition, so that even the largest int step cannot overflow ahead of the
    // range test.
    const std::int64_t year = std::int64_t{year_} + years;
    if (year < kFirstShownYear || year > kLastShownYear) return std::nullopt;
    return YearMonth(static_cast<int>(year), month_);
}

std::optional<ShownDate> ShownDate::Of(int year, int month, int day)
{
    const std::optional<YearMonth> shown = YearMonth::Of(year, month);
    if (!shown || day < 1 || day > shown->DayCount()) return std::nullopt;
    return ShownDate(*shown, day);
}

ShownDate ShownDate::Nearest(const CalendarDateTime& date)
{
    if (date.Year() < kFirstShownYear) return ShownDate();
    if (date.Year() > kLastShownYear) return *Of(kLastShownYear, 12, 31);
    // The year is a shown one here, so Of gives a value as long as the date's month and day exist.
    return *Of(date.Year(), date.Month(), date.Day());
}

CalendarDateTime ShownDate::ToDateTime() const
{
    return CalendarDateTime::FromParts(Year(), Month(), day_);
}

ShownDate ShownDate::InMonth(YearMonth month) const
{
    return ShownDate(month, std::min(day_, month.DayCount()));
}

std::optional<ShownDate> ShownDate::WithDay(int day) const
{
    if (day < 1 || day > month_.DayCount()) return std::nullopt;
    return ShownDate(month_, day);
}

std::optional<ShownDate> ShownDate::MonthsLater(int months) const
{
    // The whole step is taken before the day is cut: 31 January plus two months is 31 March, while
    // two single steps end on 28 or 29 March.
    const std::optional<YearMonth> month = month_.MonthsLater(months);
    if (!month) return std::nullopt;
    return InMonth(*month);
}

std::optional<ShownDate> ShownDate::YearsLater(int years) const
{
    const std::optional<YearMonth> month = month_.YearsLater(years);
    if (!month) return std::nullopt;
    // 29 February 2000, one year on, becomes 28 February 2001.
    return InMonth(*month);
}
