#include "calendar/core/allocations/AllocationEditing.h"

#include <algorithm>
#include <utility>

#include "calendar/core/media/StillCollection.h"
#include "calendar/core/media/StillName.h"
#include "platform/base/FileRename.h"

AllocationEntry NewAllocation(AllocationKind mode, const CalendarDateTime& date, std::string title)
{
    AllocationEntry entry{date, date, mode, std::move(title), AllocationState::Added};
    if (mode == AllocationKind::Month) {
        entry.begin = CalendarDateTime::FromParts(date.Year(), date.Month(), 1);
        entry.end = CalendarDateTime::FromParts(
            date.Year(), date.Month(), CalendarDateTime::DaysInMonth(date.Year(), date.Month()));
    }
    return entry;
}

AllocationEntry RangeAllocation(int year, int month, int dayA, int dayB, std::string title)
{
    return {CalendarDateTime::FromParts(year, month, std::min(dayA, dayB)),
            CalendarDateTime::FromParts(year, month, std::max(dayA, dayB)),
            AllocationKind::UserDefined, std::move(title), AllocationState::Added};
}

bool ReassignAllocation(AllocationEntry& entry, const std::string& title)
{
    if (IsLocked(entry.state)) return false;
    entry.title = title;
    if (entry.state == AllocationState::FromPicture) entry.state = AllocationState::Reassigned;
    return true;
}

std::vector<std::string> StillsCarryingAllocation(const AllocationEntry& entry,
                                                  const StillCollection& stills)
{
    std::vector<std::string> names;
    if (entry.state == AllocationState::FromPicture) {
        std::string name = stills.FindStillNameByTitle(entry.title);
        if (!name.empty()) names.push_back(std::move(name));
    } else if (entry.state == AllocationState::Reassigned) {
        for (const StillRecord& still : stills) {
            if (still.kind == entry.kind && still.begin == entry.begin && still.end == entry.end) {
                names.push_back(still.fileName);
            }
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
    stills.MarkStillUnallocated(oldName, *newName);
    return std::nullopt;
}

}  // namespace

std::optional<ClearFailure> ClearAllocation(AllocationList& list, std::size_t index,
                                            StillCollection& stills)
{
    for (const std::string& name : StillsCarryingAllocation(list.At(index), stills)) {
        if (auto failure = RenameCleared(name, stills)) return failure;
    }
    list.RemoveAt(index);
    return std::nullopt;
}
