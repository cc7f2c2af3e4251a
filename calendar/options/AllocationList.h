#pragma once

// The allocations of pictures to days: one ordered list, first match in list order decides every
// look-up. Pictures are named by title; the still collection turns a title into a file.

#include <cstddef>
#include <string>
#include <vector>

#include "calendar/media/AllocationKind.h"
#include "platform/base/CalendarDateTime.h"

class ArchiveReader;
class ArchiveWriter;
class StillCollection;

struct AllocationEntry {
    CalendarDateTime begin, end;  // the period includes both
    int kind = 0;                 // AllocationKind as an int; other values never match
    std::string title;            // UTF-8
    int state = 0;                // AllocationState; 1 and above counts as locked
};

enum AllocationState : int { Locked = 1, FromPicture = 0, Reassigned = -1, Added = -2 };

class AllocationList {
public:
    using const_iterator = std::vector<AllocationEntry>::const_iterator;
    using iterator = std::vector<AllocationEntry>::iterator;

    // The first entry of this kind whose period contains the date (begin <= date <= end, day
    // values only), or nullptr.
    const AllocationEntry* FindAllocation(const CalendarDateTime& date, int kind) const;
    AllocationEntry* FindAllocation(const CalendarDateTime& date, int kind);

    // The file name of the picture for the date: Day before UserDefined before Month; the first
    // matching entry decides even when no picture carries its title (then "").
    std::string GetPictureForDate(const CalendarDateTime& date,
                                  const StillCollection& stills) const;

    // Copies the allocations the pictures' names carry into the list (see the .cpp).
    void MergeStillAllocations(const StillCollection& stills);

    void Append(AllocationEntry entry);
    void RemoveAt(std::size_t index);

    std::size_t Count() const { return entries_.size(); }
    const AllocationEntry& At(std::size_t index) const { return entries_.at(index); }
    AllocationEntry& At(std::size_t index) { return entries_.at(index); }
    const_iterator begin() const { return entries_.cbegin(); }
    const_iterator end() const { return entries_.cend(); }
    iterator begin() { return entries_.begin(); }
    iterator end() { return entries_.end(); }

    // Count, then each entry: begin, end, kind, title, state. Reading appends; an entry joins
    // the list only when all its fields were read, and archive errors pass to the caller.
    void Serialize(ArchiveWriter& archive) const;
    void Serialize(ArchiveReader& archive);

private:
    std::vector<AllocationEntry> entries_;
};
