/*
 * Fixes the day values, field checks and comparisons of CalendarDateTime, and the conversions
 * between it and seconds since 1970. A day value counts days from 30 December 1899, with the time
 * of day as its fraction. The conversions depend on the process time zone, so their test sets TZ
 * itself and restores it afterwards.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "platform/base/CalendarDateTime.h"
#include "platform/base/SecondsTime.h"

namespace {

struct DateCase {
    int year, month, day, hour, minute;
    double value;
};

TEST(CalendarDateTime, DayValuesMatchTheStoredForm)
{
    // Before day zero the fraction still counts forward in the day but is written away from zero:
    // 29 December 1899 at 6:00 is day -1 and a quarter, stored as -1.25 and not -0.75.
    const DateCase cases[] = {
        {1899, 12, 30, 0, 0, 0.0},   {1900, 1, 1, 0, 0, 2.0},     {2001, 1, 1, 0, 0, 36892.0},
        {2000, 3, 1, 0, 0, 36586.0}, {2000, 3, 1, 6, 0, 36586.25}, {1899, 12, 29, 6, 0, -1.25},
        {2100, 12, 31, 0, 0, 73415.0},
    };
    for (const auto& c : cases) {
        const auto date = CalendarDateTime::FromParts(c.year, c.month, c.day, c.hour, c.minute);
        EXPECT_DOUBLE_EQ(date.Value(), c.value) << c.year << "-" << c.month << "-" << c.day;
        EXPECT_EQ(date.Year(), c.year);
        EXPECT_EQ(date.Month(), c.month);
        EXPECT_EQ(date.Day(), c.day);
        EXPECT_EQ(date.Hour(), c.hour);
        EXPECT_EQ(date.Minute(), c.minute);
    }
}

TEST(CalendarDateTime, RejectsPartsOutOfRange)
{
    // 2000 is a leap year because 400 divides it; 1900 is not, since 100 divides it and 400 does
    // not.
    EXPECT_FALSE(CalendarDateTime::FromParts(2001, 2, 29).IsValid());
    EXPECT_TRUE(CalendarDateTime::FromParts(2000, 2, 29).IsValid());
    EXPECT_FALSE(CalendarDateTime::FromParts(1900, 2, 29).IsValid());
    EXPECT_FALSE(CalendarDateTime::FromParts(2000, 13, 1).IsValid());
    // Hour 24 is refused, not carried over to the next day.
    EXPECT_FALSE(CalendarDateTime::FromParts(2000, 1, 1, 24).IsValid());
    EXPECT_EQ(CalendarDateTime::FromParts(2000, 1, 1, 24).GetStatus(),
              CalendarDateTime::Status::Invalid);
}

TEST(CalendarDateTime, DayOfYearAndWeek)
{
    EXPECT_EQ(CalendarDateTime::FromParts(2000, 12, 31).DayOfYear(), 366);
    EXPECT_EQ(CalendarDateTime::FromParts(2001, 12, 31).DayOfYear(), 365);
    // 31 days of January, 29 of February and 1 make 61.
    EXPECT_EQ(CalendarDateTime::FromParts(2000, 3, 1).DayOfYear(), 61);
    EXPECT_EQ(CalendarDateTime::FromParts(2000, 3, 5).DayOfWeek(), 1);  // a Sunday
    EXPECT_EQ(CalendarDateTime::FromParts(1899, 12, 30).DayOfWeek(), 7);  // a Saturday
}

TEST(CalendarDateTime, EqualityUsesStatusOrderingUsesValue)
{
    const CalendarDateTime valid(5.0, CalendarDateTime::Status::Valid);
    const CalendarDateTime invalid(5.0, CalendarDateTime::Status::Invalid);
    // Two dates with the same value but different status are unequal, yet neither is less than the
    // other and <= holds. So "not less either way" does not mean equal here.
    EXPECT_NE(valid, invalid);
    EXPECT_FALSE(valid < invalid);
    EXPECT_TRUE(valid <= invalid);
    EXPECT_LT(CalendarDateTime(4.0, CalendarDateTime::Status::Null), valid);
}

TEST(SecondsTime, ConvertsThroughTheTimeZone)
{
    const char* previous = std::getenv("TZ");
    const std::string saved = previous ? previous : "";
    setenv("TZ", "UTC", 1);
    // The C library takes up a changed TZ reliably only through tzset, so it follows each setenv.
    tzset();
    EXPECT_EQ(LocalDateTimeFromSeconds(951868800), CalendarDateTime::FromParts(2000, 3, 1));
    EXPECT_EQ(SecondsFromLocal(2000, 3, 31), 954460800);
    setenv("TZ", "Europe/London", 1);  // BST on 1 June 2000
    tzset();
    // 959817600 is midnight UTC on 1 June, which is 1:00 in London. Local midnight therefore lies
    // 3600 seconds earlier, at 959814000.
    EXPECT_EQ(LocalDateTimeFromSeconds(959817600), CalendarDateTime::FromParts(2000, 6, 1, 1));
    EXPECT_EQ(SecondsFromLocal(2000, 6, 1), 959814000);
    setenv("TZ", saved.c_str(), 1);
    tzset();
}

}  // namespace
