/*
 * Works out the dates and enabled controls for a chosen period, changing only what the caller
 * passes in and keeping nothing between calls. Both user-defined rules rest on SameTimeNextDay, so
 * the end that ApplyPeriodRule sets is also the earliest that ApplyEndDateRule accepts.
 */
#include "adder/PeriodRules.h"

#include "platform/base/SecondsTime.h"

namespace {

// The month of begin: its first day and its last day, both at local midnight.
void SetWholeMonth(PeriodDates& dates)
{
    const CalendarDateTime local = LocalDateTimeFromSeconds(dates.begin);
    if (!local.IsValid()) return;
    const int year = local.Year();
    const int month = local.Month();
    const auto first = SecondsFromLocal(year, month, 1);
    const auto last = SecondsFromLocal(year, month, CalendarDateTime::DaysInMonth(year, month));
    // Both days are computed before either is stored, so a failed conversion leaves the pair as it
    // was.
    if (!first || !last) return;
    dates.begin = *first;
    dates.end = *last;
}

}  // namespace

PeriodControls EnabledControlsFor(AllocationKind period)
{
    switch (period) {
    case AllocationKind::Month: return {true, true, false};
    case AllocationKind::UserDefined: return {true, true, true};
    case AllocationKind::Day: return {true, true, false};
    case AllocationKind::None: break;
    }
    return {false, false, false};
}

std::int64_t SameTimeNextDay(std::int64_t seconds)
{
    const CalendarDateTime local = LocalDateTimeFromSeconds(seconds);
    if (!local.IsValid()) return seconds + 86400;
    // mktime carries day 32 into the next month and day 366 into the next year.
    return SecondsFromLocal(local.Year(), local.Month(), local.Day() + 1, local.Hour(),
                            local.Minute(), local.Second())
        .value_or(seconds + 86400);
}

void ApplyPeriodRule(AllocationKind period, PeriodDates& dates, bool& locked)
{
    switch (period) {
    case AllocationKind::Month: SetWholeMonth(dates); return;
    case AllocationKind::UserDefined: dates.end = SameTimeNextDay(dates.begin); return;
    case AllocationKind::Day: dates.end = dates.begin; return;
    case AllocationKind::None:
        dates.end = dates.begin;
        // EnabledControlsFor disables the locked mark for this period, so one left set would be
        // out of the user's reach.
        locked = false;
        return;
    }
}

bool ApplyEndDateRule(AllocationKind period, PeriodDates& dates)
{
    if (period != AllocationKind::UserDefined) return false;
    const std::int64_t earliest = SameTimeNextDay(dates.begin);
    // With begin 10 March 09:00, an end of 11 March 08:00 moves to 11 March 09:00.
    if (dates.end >= earliest) return false;
    dates.end = earliest;
    return true;
}
