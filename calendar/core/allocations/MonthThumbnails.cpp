#include "calendar/core/allocations/MonthThumbnails.h"

#include "calendar/core/media/AllocationKind.h"
#include "calendar/core/allocations/AllocationList.h"
#include "platform/base/CalendarDateTime.h"

namespace {

// The cell of the month's day whose date is exactly the entry's begin (status and value), or -1:
// a begin at another time of day, or in another month, is not drawn in this month.
int FirstCell(const AllocationEntry& entry, const CalendarDateTime& first, int monthLength)
{
    for (int cell = 0; cell < monthLength; ++cell) {
        if (CalendarDateTime(first.Value() + cell, CalendarDateTime::Status::Valid) ==
            entry.begin) {
            return cell;
        }
    }
    return -1;
}

}  // namespace

MonthCellTitles TitlesDrawnInMonth(const AllocationList& list, int year, int month)
{
    MonthCellTitles cells;
    const CalendarDateTime first = CalendarDateTime::FromParts(year, month, 1);
    if (!first.IsValid()) return cells;
    const int monthLength = CalendarDateTime::DaysInMonth(year, month);
    for (const AllocationKind kind :
         {AllocationKind::Month, AllocationKind::UserDefined, AllocationKind::Day}) {
        for (const AllocationEntry& entry : list) {
            if (entry.kind != kind) continue;
            const int begin = FirstCell(entry, first, monthLength);
            if (begin < 0) continue;
            // Day values of whole days: cell k is the month's first day plus k days.
            for (int cell = begin; cell < kMonthCellCount && first.Value() + cell <= entry.end.Value();
                 ++cell) {
                cells[cell].push_back(entry.title);
            }
        }
    }
    return cells;
}
