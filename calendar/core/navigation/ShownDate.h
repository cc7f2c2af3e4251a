#pragma once

// The month and the date a calendar window shows. Both windows and the month picker keep to the
// years 1900 to 2100: a step that would leave them gives nothing, and the window beeps. A month
// or year step keeps the day, cut to the last day of a shorter month: 31 January, one month on,
// is 28 or 29 February, and one more month on the 28th or 29th of March.

#include <optional>
#include <string_view>

#include "platform/base/CalendarDateTime.h"

inline constexpr int kFirstShownYear = 1900;
inline constexpr int kLastShownYear = 2100;

// "January" .. "December" for months 1..12, whatever the locale (the month fields and the
// picker show the fixed English names); empty for any other number.
std::string_view EnglishMonthName(int month);

// A month of the shown years, January 1900 .. December 2100.
class YearMonth {
public:
    YearMonth() = default;  // January 1900
    // Nothing for a month outside 1..12 or a year outside the shown years.
    static std::optional<YearMonth> Of(int year, int month);

    int Year() const { return year_; }
    int Month() const { return month_; }  // 1 = January
    int DayCount() const { return CalendarDateTime::DaysInMonth(year_, month_); }

    // `months` later (earlier when negative), across year ends; nothing past the shown years.
    std::optional<YearMonth> MonthsLater(int months) const;
    std::optional<YearMonth> YearsLater(int years) const;

    friend bool operator==(const YearMonth&, const YearMonth&) = default;

private:
    YearMonth(int year, int month) : year_(year), month_(month) {}

    int year_ = kFirstShownYear;
    int month_ = 1;
};

// A day of a shown month: the date a window shows and the month around it.
class ShownDate {
public:
    ShownDate() = default;  // 1 January 1900
    // Nothing for a date that does not exist or lies outside the shown years.
    static std::optional<ShownDate> Of(int year, int month, int day);
    // The day of `date`, or the first or last shown day for a date before or after the shown
    // years (a clock set far off).
    static ShownDate Nearest(const CalendarDateTime& date);

    YearMonth YearAndMonth() const { return month_; }
    int Year() const { return month_.Year(); }
    int Month() const { return month_.Month(); }  // 1 = January
    int Day() const { return day_; }
    // The day at 00:00.
    CalendarDateTime ToDateTime() const;

    // The same day in `month`, or its last day when the month is shorter.
    ShownDate InMonth(YearMonth month) const;
    // Another day of this month; nothing for a day the month does not have.
    std::optional<ShownDate> WithDay(int day) const;
    // The day kept, cut to a shorter month; nothing past the shown years.
    std::optional<ShownDate> MonthsLater(int months) const;
    std::optional<ShownDate> YearsLater(int years) const;

    friend bool operator==(const ShownDate&, const ShownDate&) = default;

private:
    ShownDate(YearMonth month, int day) : month_(month), day_(day) {}

    YearMonth month_;
    int day_ = 1;
};
