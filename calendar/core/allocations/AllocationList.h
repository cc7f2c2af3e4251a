#pragma once

// The allocations of pictures to days: one ordered list, first match in list order decides every
// look-up. Pictures are named by title; the still collection turns a title into a file.

#include <cstddef>
#include <string>
#include <vector>

#include "calendar/core/media/AllocationKind.h"
#include "platform/base/CalendarDateTime.h"

class StillCollection;

struct AllocationEntry {
    CalendarDateTime begin, end;  // the period includes both
    AllocationKind kind = AllocationKind::Month;
    std::string title;  // UTF-8
    AllocationState state = AllocationState::FromPicture;

    bool operator==(const AllocationEntry&) const = default;
};

class AllocationList {
public:
    using const_iterator = std::vector<AllocationEntry>::const_iterator;
    using iterator = std::vector<AllocationEntry>::iterator;

    // The first entry of this kind whose period contains the date (begin <= date <= end, day
    // values only), or nullptr.
    const AllocationEntry* FindAllocation(const CalendarDateTime& date,
                                         AllocationKind kind) const;
    AllocationEntry* FindAllocation(const CalendarDateTime& date, AllocationKind kind);

    // The file name of the picture for the date: Day before UserDefined before Month; the first
    // matching entry decides even when no picture carries its title (then "").
    std::string GetPictureForDate(const CalendarDateTime& date,
                                  const StillCollection& stills) const;

    // Copies the allocations the pictures' names carry into the list (see the .cpp).
    void MergeStillAllocations(const StillCollection& stills);

    void Append(AllocationEntry entry);
    void RemoveAt(std::size_t index);
    // Room for this many entries in all.
    void Reserve(std::size_t count) { entries_.reserve(count); }

    std::size_t Count() const { return entries_.size(); }
    const AllocationEntry& At(std::size_t index) const { return entries_.at(index); }
    AllocationEntry& At(std::size_t index) { return entries_.at(index); }
    const_iterator begin() const { return entries_.cbegin(); }
    const_iterator end() const { return entries_.cend(); }
    iterator begin() { return entries_.begin(); }
    iterator end() { return entries_.end(); }

    // The same entries in the same order.
    bool operator==(const AllocationList&) const = default;

private:
    std::vector<AllocationEntry> entries_;
};
