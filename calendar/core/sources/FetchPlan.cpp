/*
 * Chooses the days to ask a source for and words the line for each outcome. The day lines share
 * DayText; a failed source gets a line without a day, because the failure is not about one day.
 */
#include "calendar/core/sources/FetchPlan.h"

#include "calendar/core/navigation/ShownDate.h"

namespace {

CalendarDateTime DaysLater(const CalendarDateTime& day, int days)
{
    return CalendarDateTime(day.Value() + days, CalendarDateTime::Status::Valid);
}

// "December 17"
std::string DayText(const CalendarDateTime& day)
{
    return std::string(EnglishMonthName(day.Month())) + " " + std::to_string(day.Day());
}

}  // namespace

std::vector<CalendarDateTime> DaysToFetch(const CalendarDateTime& today,
                                          const std::optional<CalendarDateTime>& lastFetchedDay)
{
    const CalendarDateTime todayDate = today.DateOnly();
    std::vector<CalendarDateTime> days;
    if (lastFetchedDay && lastFetchedDay->IsValid()) {
        const CalendarDateTime last = lastFetchedDay->DateOnly();
        // Counts down so that the oldest day comes first. With today December 17 and the last day
        // December 14, only 15 and 16 pass the test, and today follows.
        for (int back = kMissedDaysFetched; back >= 1; --back) {
            const CalendarDateTime day = DaysLater(todayDate, -back);
            if (day > last) days.push_back(day);
        }
    }
    // Today is added even when it was the last day fetched, so the list is never empty.
    days.push_back(todayDate);
    return days;
}

std::string FetchedLine(const CalendarDateTime& day, const std::string& title)
{
    return DayText(day) + ": " + title + ", fetched";
}

std::string AlreadyThereLine(const CalendarDateTime& day, const std::string& title)
{
    return DayText(day) + ": " + title + ", already there";
}

std::string NoPictureLine(const CalendarDateTime& day, const NoPicture& noPicture)
{
    if (noPicture.kind == NoPicture::Kind::SourceFailed) return NotReachedLine(noPicture.reason);
    return DayText(day) + ": " + noPicture.reason + ", no picture";
}

std::string NotReachedLine(const std::string& reason) { return "not reached: " + reason; }
