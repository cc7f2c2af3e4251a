/*
 * Checks the date and month arithmetic behind the calendar's navigation, whose range runs from
 * January 1900 to December 2100. Tables of steps are written as text: DateOf or MonthOf turns the
 * start into a value, ExpectSteps moves it by months or years, and Text turns the result back so
 * that it can be compared, with "none" for an empty optional. The remaining tests call the
 * factories and single conversions directly. Two rules run through them: a step shortens a day
 * that does not fit its new month, while building a date from such a day is refused.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <span>
#include <string>

#include "calendar/core/navigation/ShownDate.h"

namespace {

// Dates as "2001-02-28", months as "2001-02"; "none" where a step is refused.
ShownDate DateOf(const std::string& text)
{
    // A part that sscanf cannot read stays 0, which is no month or day, so a mistyped date makes
    // value() throw instead of testing something else.
    int year = 0, month = 0, day = 0;
    std::sscanf(text.c_str(), "%d-%d-%d", &year, &month, &day);
    return ShownDate::Of(year, month, day).value();
}

// The month's counterpart of DateOf; value() throws here too if the text names no month of the
// range.
YearMonth MonthOf(const std::string& text)
{
    int year = 0, month = 0;
    std::sscanf(text.c_str(), "%d-%d", &year, &month);
    return YearMonth::Of(year, month).value();
}

std::string Text(const std::optional<ShownDate>& date)
{
    if (!date) return "none";
    // "2001-02-28" takes 10 characters and the closing zero, so 16 leaves room. The return copies
    // the buffer into a string before it goes away.
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date->Year(), date->Month(), date->Day());
    return text;
}

std::string Text(const std::optional<YearMonth>& month)
{
    if (!month) return "none";
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d", month->Year(), month->Month());
    return text;
}

enum class Step { Months, Years };

// One row of a step table. A negative count steps back, and `expected` is in the form that Text
// writes.
struct StepCase {
    const char* start;
    Step step;
    int count;
    const char* expected;
};

// Each case's step from its start, a date ("2001-01-31") or a month ("2001-01") as `parse`
// reads it.
template <typename Value>
void ExpectSteps(std::span<const StepCase> cases, Value (*parse)(const std::string&))
{
    // Value follows from the parser passed in: DateOf tests ShownDate and MonthOf tests YearMonth,
    // and the same type picks the Text overload. The message names the row, as all rows share one
    // EXPECT.
    for (const StepCase& c : cases) {
        const Value start = parse(c.start);
        const auto next = c.step == Step::Months ? start.MonthsLater(c.count)
                                                 : start.YearsLater(c.count);
        EXPECT_EQ(Text(next), c.expected)
            << c.start << (c.step == Step::Months ? " months " : " years ") << c.count;
    }
}

}  // namespace

TEST(ShownDate, MonthAndYearStepsKeepTheDayAndStopAtTheShownYears)
{
    // The target month is found first and the day then cut to its length: 2001-12-31 less three
    // months is September, which has 30 days, so 2001-09-30. A target outside the range is
    // refused, not moved to the nearest month.
    const StepCase cases[] = {
        // Across the year's ends.
        {"2001-01-15", Step::Months, -1, "2000-12-15"},
        {"2000-12-15", Step::Months, +1, "2001-01-15"},
        {"2000-12-31", Step::Months, +1, "2001-01-31"},
        // The 31st in a shorter month becomes its last day.
        {"2001-01-31", Step::Months, +1, "2001-02-28"},
        {"2000-01-31", Step::Months, +1, "2000-02-29"},
        {"2001-03-31", Step::Months, -1, "2001-02-28"},
        {"2001-05-31", Step::Months, +1, "2001-06-30"},
        {"2001-12-31", Step::Months, -3, "2001-09-30"},
        // 29 February a year on or back; 1900 and 2100 are no leap years.
        {"2000-02-29", Step::Years, +1, "2001-02-28"},
        {"2000-02-29", Step::Years, -4, "1996-02-29"},
        {"2000-02-29", Step::Months, +12, "2001-02-28"},
        {"1904-02-29", Step::Years, -4, "1900-02-28"},
        {"2096-02-29", Step::Years, +4, "2100-02-28"},
        // The first and last shown months.
        {"1900-01-15", Step::Months, -1, "none"},
        {"1900-01-15", Step::Years, -1, "none"},
        {"1900-12-31", Step::Years, -1, "none"},
        {"1900-02-10", Step::Months, -1, "1900-01-10"},
        {"1901-01-31", Step::Months, -1, "1900-12-31"},
        {"1901-01-01", Step::Years, -1, "1900-01-01"},
        {"2100-12-15", Step::Months, +1, "none"},
        {"2100-01-15", Step::Years, +1, "none"},
        {"2099-12-31", Step::Months, +1, "2100-01-31"},
        {"2099-12-31", Step::Years, +1, "2100-12-31"},
    };
    ExpectSteps(cases, DateOf);
}

// The windows hold the date a step gave: the day cut once stays cut.
TEST(ShownDate, ADayCutByAShorterMonthStaysCut)
{
    const ShownDate february = DateOf("2001-01-31").MonthsLater(+1).value();
    // Going by way of February gives 28 March, where two months in one step from 31 January would
    // keep the 31st.
    EXPECT_EQ(Text(february.MonthsLater(+1)), "2001-03-28");
    // InMonth cuts the day as a step does: April has no 31st, so the 30th. A 12th fits any month
    // and stays.
    EXPECT_EQ(Text(DateOf("2001-01-31").InMonth(MonthOf("2001-04"))), "2001-04-30");
    EXPECT_EQ(Text(DateOf("2001-01-31").InMonth(MonthOf("2000-02"))), "2000-02-29");
    EXPECT_EQ(Text(DateOf("2001-01-12").InMonth(MonthOf("2100-12"))), "2100-12-12");
}

// Of refuses what does not exist rather than adjusting it. 1900 divides by 100 but not by 400, so
// it has no 29 February, while 2000 has one.
TEST(ShownDate, OnlyRealDatesOfTheShownYearsExist)
{
    struct Case {
        int year, month, day;
        const char* expected;
    } const cases[] = {
        {1900, 1, 1, "1900-01-01"}, {1899, 12, 31, "none"},       {2100, 12, 31, "2100-12-31"},
        {2101, 1, 1, "none"},       {2000, 2, 29, "2000-02-29"}, {1900, 2, 29, "none"},
        {2001, 4, 31, "none"},      {2001, 4, 0, "none"},        {2001, 0, 10, "none"},
        {2001, 13, 10, "none"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Text(ShownDate::Of(c.year, c.month, c.day)), c.expected)
            << c.year << '-' << c.month << '-' << c.day;
    }
    // WithDay stays in the same month and refuses a day past its end, unlike InMonth, which would
    // cut it.
    EXPECT_EQ(Text(DateOf("2001-04-10").WithDay(30)), "2001-04-30");
    EXPECT_EQ(Text(DateOf("2001-04-10").WithDay(31)), "none");
    EXPECT_EQ(Text(DateOf("2000-02-10").WithDay(29)), "2000-02-29");
    EXPECT_EQ(DateOf("2000-02-29").ToDateTime(), CalendarDateTime::FromParts(2000, 2, 29));
}

// Today on a clock set outside the shown years is shown as the nearest shown day.
TEST(ShownDate, NearestKeepsADateWithinTheShownYears)
{
    // The fourth part, 13, is a time of day and does not show in the result.
    EXPECT_EQ(Text(ShownDate::Nearest(CalendarDateTime::FromParts(2024, 2, 29, 13))),
              "2024-02-29");
    EXPECT_EQ(Text(ShownDate::Nearest(CalendarDateTime::FromParts(1899, 12, 31))), "1900-01-01");
    // The nearest day is the last of the range; the 10 June of 2150 is not carried over to 2100.
    EXPECT_EQ(Text(ShownDate::Nearest(CalendarDateTime::FromParts(2150, 6, 10))), "2100-12-31");
}

// The month picker's steps: a month either way, or three (a row of its grid).
TEST(YearMonth, StepsCrossYearEndsWithinTheShownYears)
{
    // The pairs stand on either side of each limit: 1900-04 less three is 1900-01, the first
    // month, while 1900-03 would need 1899-12. Likewise 2100-09 reaches 2100-12 and 2100-10 would
    // pass it.
    const StepCase cases[] = {
        {"2000-01", Step::Months, -1, "1999-12"}, {"2000-12", Step::Months, +1, "2001-01"},
        {"2000-02", Step::Months, -3, "1999-11"}, {"2000-10", Step::Months, +3, "2001-01"},
        {"2000-06", Step::Months, +3, "2000-09"}, {"1900-01", Step::Months, -1, "none"},
        {"1900-03", Step::Months, -3, "none"},    {"1900-04", Step::Months, -3, "1900-01"},
        {"2100-12", Step::Months, +1, "none"},    {"2100-10", Step::Months, +3, "none"},
        {"2100-09", Step::Months, +3, "2100-12"}, {"1900-12", Step::Years, -1, "none"},
        {"2100-01", Step::Years, +1, "none"},     {"2099-12", Step::Years, +1, "2100-12"},
    };
    ExpectSteps(cases, MonthOf);
    EXPECT_EQ(Text(YearMonth::Of(1899, 12)), "none");
    EXPECT_EQ(Text(YearMonth::Of(2101, 1)), "none");
    EXPECT_EQ(Text(YearMonth::Of(2000, 13)), "none");
    // February shows the leap year rule at both kinds of century: 2000 has 29 days and 2100 has
    // 28.
    EXPECT_EQ(MonthOf("2000-02").DayCount(), 29);
    EXPECT_EQ(MonthOf("2100-02").DayCount(), 28);
}

// Months count from 1, so 0 and 13 are the nearest numbers on either side that name no month.
TEST(EnglishMonthName, NamesTheTwelveMonthsOnly)
{
    EXPECT_EQ(EnglishMonthName(1), "January");
    EXPECT_EQ(EnglishMonthName(9), "September");
    EXPECT_EQ(EnglishMonthName(12), "December");
    EXPECT_EQ(EnglishMonthName(0), "");
    EXPECT_EQ(EnglishMonthName(13), "");
}
