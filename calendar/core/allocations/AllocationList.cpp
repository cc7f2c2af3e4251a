#include "calendar/core/allocations/AllocationList.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <unordered_map>
#include <stdexcept>
#include <utility>

#include "calendar/core/media/StillCollection.h"

namespace {

bool Contains(const AllocationEntry& entry, const CalendarDateTime& date)
{
    return entry.begin <= date && date <= entry.end;
}

}  // namespace

const AllocationEntry* AllocationList::FindAllocation(const CalendarDateTime& date,
                                                      AllocationKind kind) const
{
    const auto found = std::find_if(entries_.begin(), entries_.end(), [&](const auto& entry) {
        return entry.kind == kind && Contains(entry, date);
    });
    return found == entries_.end() ? nullptr : &*found;
}

AllocationEntry* AllocationList::FindAllocation(const CalendarDateTime& date, AllocationKind kind)
{
    return const_cast<AllocationEntry*>(std::as_const(*this).FindAllocation(date, kind));
}

std::string AllocationList::GetPictureForDate(const CalendarDateTime& date,
                                              const StillCollection& stills) const
{
    for (const AllocationKind kind :
         {AllocationKind::Day, AllocationKind::UserDefined, AllocationKind::Month}) {
        if (const AllocationEntry* entry = FindAllocation(date, kind)) {
            return stills.FindStillNameByTitle(entry->title);
        }
    }
    return {};
}

namespace {

// The identity of a period and kind as the merge compares them: status and value of both dates
// (0.0 and -0.0 are the same value) and the kind.
struct PeriodKey {
    int beginStatus, endStatus, kind;
    double beginValue, endValue;
    bool operator==(const PeriodKey&) const = default;
};

struct PeriodKeyHash {
    std::size_t operator()(const PeriodKey& key) const
    {
        std::size_t hash = std::hash<double>{}(key.beginValue);
        for (const std::size_t part :
             {std::hash<double>{}(key.endValue), std::hash<int>{}(key.beginStatus),
              std::hash<int>{}(key.endStatus), std::hash<int>{}(key.kind)}) {
            hash = hash * 1000003u ^ part;
        }
        return hash;
    }
};

// Nothing for a date whose value is not a number: such a period equals no other.
std::optional<PeriodKey> KeyOf(const CalendarDateTime& begin, const CalendarDateTime& end,
                               AllocationKind kind)
{
    if (std::isnan(begin.Value()) || std::isnan(end.Value())) return std::nullopt;
    return PeriodKey{static_cast<int>(begin.GetStatus()), static_cast<int>(end.GetStatus()),
                     static_cast<int>(kind),
                     begin.Value() + 0.0, end.Value() + 0.0};
}

}  // namespace

// For each picture in collection order: an entry with the same period (status and value) and
// kind is taken over by a locked picture and left alone by an unlocked one; without such an
// entry the picture's allocation is appended. Entries whose picture is gone stay. The first
// entry of each period is indexed once, so a merge stays linear in the size of both lists.
void AllocationList::MergeStillAllocations(const StillCollection& stills)
{
    std::unordered_map<PeriodKey, std::size_t, PeriodKeyHash> firstOfPeriod;
    firstOfPeriod.reserve(entries_.size() + stills.Count());
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const AllocationEntry& entry = entries_[i];
        if (const auto key = KeyOf(entry.begin, entry.end, entry.kind)) {
            firstOfPeriod.try_emplace(*key, i);
        }
    }
    for (const StillRecord& record : stills) {
        const bool locked = record.locked == 1;
        const auto key = KeyOf(record.begin, record.end, record.kind);
        const auto same = key ? firstOfPeriod.find(*key) : firstOfPeriod.end();
        if (same == firstOfPeriod.end()) {
            // Only the digit 1 locks; any other digit is an unlocked picture, not a locked state.
            entries_.push_back({record.begin, record.end, record.kind, record.title,
                                locked ? AllocationState::Locked : AllocationState::FromPicture});
            if (key) firstOfPeriod.emplace(*key, entries_.size() - 1);
        } else if (locked) {
            entries_[same->second].title = record.title;
            entries_[same->second].state = AllocationState::Locked;
        }
    }
}

void AllocationList::Append(AllocationEntry entry) { entries_.push_back(std::move(entry)); }

void AllocationList::RemoveAt(std::size_t index)
{
    if (index >= entries_.size()) throw std::out_of_range("no allocation entry at this index");
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
}
