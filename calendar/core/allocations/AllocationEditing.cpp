/*
 * Creates, changes and clears allocation entries, with the entry's state deciding what may happen
 * to it. ReassignAllocation records in the state that the title no longer leads to the original
 * picture, and StillsCarryingAllocation reads it to choose how to match stills. ClearAllocation
 * renames those stills first and removes the entry last.
 */
#include "calendar/core/allocations/AllocationEditing.h"

#include <algorithm>
#include <utility>

#include "calendar/core/media/StillCollection.h"
#include "calendar/core/media/StillName.h"
#include "platform/base/FileRename.h"

AllocationEntry NewAllocation(AllocationKind mode, const CalendarDateTime& date, std::string title)
{
    AllocationEntry entry{date, date, mode, std::move(title), AllocationState::Added};
    // A Month entry for 17 April runs from 1 to 30 April.
    if (mode == AllocationKind::Month) {
        entry.begin = CalendarDateTime::FromParts(date.Year(), date.Month(), 1);
        entry.end = CalendarDateTime::FromParts(
            date.Year(), date.Month(), CalendarDateTime::DaysInMonth(date.Year(), date.Month()));
    }
    return entry;
}

AllocationEntry RangeAllocation(int year, int month, int dayA, int dayB, std::string title)
{
    // The days may come in either order: 20 and 5 give the 5th to the 20th.
    return {CalendarDateTime::FromParts(year, month, std::min(dayA, dayB)),
            CalendarDateTime::FromParts(year, month, std::max(dayA, dayB)),
            AllocationKind::UserDefined, std::move(title), AllocationState::Added};
}

bool ReassignAllocation(AllocationEntry& entry, const std::string& title)
{
    if (IsLocked(entry.state)) return false;
    entry.title = title;
    // Added stays as it is, since StillsCarryingAllocation must go on finding no stills for it.
    if (entry.state == AllocationState::FromPicture) entry.state = AllocationState::Reassigned;
    return true;
}

namespace {

bool CarriesPeriod(const StillRecord& still, const AllocationEntry& entry)
{
    return still.kind == entry.kind && still.begin == entry.begin && still.end == entry.end;
}

}  // namespace

std::vector<std::string> StillsCarryingAllocation(const AllocationEntry& entry,
                                                  const StillCollection& stills)
{
    std::vector<std::string> names;
    if (entry.state == AllocationState::FromPicture) {
        // Pictures may share a title: only the one whose name carries this very period is meant.
        const auto origin = std::find_if(stills.begin(), stills.end(), [&](const StillRecord& still) {
            return still.title == entry.title && CarriesPeriod(still, entry);
        });
        if (origin != stills.end()) names.push_back(origin->fileName);
    } else if (entry.state == AllocationState::Reassigned) {
        // The entry's title now names another picture, so only kind and period can lead back to
        // the origin.
        for (const StillRecord& still : stills) {
            if (CarriesPeriod(still, entry)) names.push_back(still.fileName);
        }
    }
    return names;
}

namespace {

std::optional<ClearFailure> RenameCleared(const std::string& oldName, StillCollection& stills)
{
    const std::optional<std::string> newName = ClearStillAllocation(oldName);
    // No kind field, or one that already reads "3": there is nothing to take away.
    if (!newName || *newName == oldName) return std::nullopt;
    ClearFailure rename{stills.StillsFolder() + oldName, stills.StillsFolder() + *newName, {}};
    rename.reason = RenameWithoutReplacing(rename.fromPath, rename.toPath);
    if (rename.reason) return rename;
    // The collection follows only after the rename on disk succeeded, so a failure leaves its
    // record under the old name.
    stills.MarkStillUnallocated(oldName, *newName);
    return std::nullopt;
}

}  // namespace

std::optional<ClearFailure> ClearAllocation(AllocationList& list, std::size_t index,
                                            StillCollection& stills)
{
    if (IsLocked(list.At(index).state)) return std::nullopt;
    for (const std::string& name : StillsCarryingAllocation(list.At(index), stills)) {
        // Stills renamed before a failure keep their new names; the entry stays listed, so
        // clearing can be tried again.
        if (auto failure = RenameCleared(name, stills)) return failure;
    }
    list.RemoveAt(index);
    return std::nullopt;
}
