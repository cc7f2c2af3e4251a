/*
 * Checks which days DaysToFetch lists for a given today and last fetched day, then the wording of
 * the result lines. Both tests call plain functions with fixed dates, so neither the clock nor a
 * source is involved.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "calendar/core/sources/FetchPlan.h"
#include "tests/calendar/core/sources/SourceAnswerShapes.h"

using source_test::Day;

TEST(FetchPlan, TodayAndTheMissedDaysUpToAWeekBack)
{
    const CalendarDateTime today = CalendarDateTime::FromParts(2026, 3, 2, 0, 0, 5);
    struct DaysCase {
        const char* name;
        std::optional<CalendarDateTime> last;
        std::vector<CalendarDateTime> days;
    };
    // The list starts the day after the last fetch, counted in calendar days: from 26 February
    // 23:59 to 2 March 00:00:05 little more than three days pass, yet four are listed. A long gap
    // is held to today and the seven days before it. Today is in every list, even when the last
    // day is today, later or invalid.
    const DaysCase cases[] = {
        {"never fetched", std::nullopt, {Day(2026, 3, 2)}},
        {"fetched today", Day(2026, 3, 2), {Day(2026, 3, 2)}},
        {"fetched yesterday", Day(2026, 3, 1), {Day(2026, 3, 2)}},
        {"three days missed, across the month's end",
         CalendarDateTime::FromParts(2026, 2, 26, 23, 59),
         {Day(2026, 2, 27), Day(2026, 2, 28), Day(2026, 3, 1), Day(2026, 3, 2)}},
        {"a month missed: a week back",
         Day(2026, 1, 30),
         {Day(2026, 2, 23), Day(2026, 2, 24), Day(2026, 2, 25), Day(2026, 2, 26), Day(2026, 2, 27),
          Day(2026, 2, 28), Day(2026, 3, 1), Day(2026, 3, 2)}},
        {"a clock put back", Day(2026, 3, 9), {Day(2026, 3, 2)}},
        {"an invalid last day", CalendarDateTime::Invalid(), {Day(2026, 3, 2)}},
    };
    for (const DaysCase& row : cases) EXPECT_EQ(DaysToFetch(today, row.last), row.days) << row.name;
}

TEST(FetchPlan, ResultLinesSayTheDayAndWhatCameOfIt)
{
    EXPECT_EQ(FetchedLine(Day(2026, 12, 17), "Mountain lake"),
              "December 17: Mountain lake, fetched");
    EXPECT_EQ(AlreadyThereLine(Day(2026, 1, 2), "Owl"), "January 2: Owl, already there");
    EXPECT_EQ(NoPictureLine(Day(2026, 12, 16), {NoPicture::Kind::NoneThatDay, "a video"}),
              "December 16: a video, no picture");
    // A failed source gives the same line as NotReachedLine, without the day.
    EXPECT_EQ(NoPictureLine(Day(2026, 12, 16), {NoPicture::Kind::SourceFailed, "HTTP status 503"}),
              "not reached: HTTP status 503");
    EXPECT_EQ(NotReachedLine("timed out"), "not reached: timed out");
}
