#pragma once

// The rules by which the Options window changes the allocation list: a new allocation for the
// selected day, a user-defined range between two days, another picture for an allocation, and
// clearing an allocation, which renames the still whose file name carries it so that the next
// start does not bring it back.

#include <cstddef>
#include <string>
#include <optional>
#include <system_error>
#include <vector>

#include "calendar/core/media/AllocationKind.h"
#include "calendar/core/allocations/AllocationList.h"
#include "platform/base/CalendarDateTime.h"

class StillCollection;

// A new entry (state Added) of the mode's kind at the date (a day at 00:00): Month takes the
// whole month of the date, UserDefined and Day the date alone.
AllocationEntry NewAllocation(AllocationKind mode, const CalendarDateTime& date,
                              std::string title);

// A user-defined entry (state Added) from the earlier to the later of two days of a month
// (month 1..12).
AllocationEntry RangeAllocation(int year, int month, int dayA, int dayB, std::string title);

// Gives an unlocked entry another picture: FromPicture becomes Reassigned, Reassigned and Added
// stay. A locked entry is left alone (false).
bool ReassignAllocation(AllocationEntry& entry, const std::string& title);

// The file names of the stills whose names carry the entry (none for an entry the window made):
// - FromPicture: the first still with the entry's title whose name carries the entry's kind
//   and period (pictures may share a title);
// - Reassigned: every still whose name carries the entry's kind and period, the allocation's
//   origin; the picture the entry names now keeps its own name. Renaming them all clears the
//   allocation for good: any one left would bring the period back at the next start.
std::vector<std::string> StillsCarryingAllocation(const AllocationEntry& entry,
                                                  const StillCollection& stills);

struct ClearFailure {
    std::string fromPath;  // file-system bytes
    std::string toPath;
    std::error_code reason;
};

// Clears entry `index`: renames the stills that carry it (the kind field becomes "3", every
// other byte kept) and updates the collection, then removes the entry. When a rename fails the
// entry stays, the failed still keeps its name and the failure is returned. A name without a
// kind field, or an entry no still carries, is removed without renaming anything. A locked entry
// is never changed: nothing is renamed or removed.
std::optional<ClearFailure> ClearAllocation(AllocationList& list, std::size_t index,
                                            StillCollection& stills);
