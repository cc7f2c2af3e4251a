/*
 * Builds the list of stills from the file names in one folder, together with a table of the timed
 * ones. ScanStills replaces both and starts a timer for each table entry; the lookups then search
 * the records from the front. Timer ids count from 1 in order of first delay. Timer entries point
 * into records_, so the two must be rebuilt together.
 */
#include "calendar/media/StillCollection.h"

#include <algorithm>
#include <utility>

#include "calendar/media/AllocationKind.h"
#include "calendar/media/StillName.h"
#include "platform/base/FolderListing.h"

namespace {

// "a^b.jpg" qualifies; "a.jpg" and ".a^b.jpg" do not. The empty test must come first, as front()
// needs a character.
bool QualifiesAsStill(const std::string& name)
{
    return !name.empty() && name.front() != '.' && name.find('^') != std::string::npos;
}

StillRecord RecordFromName(const std::string& fileName, StillNameFields&& fields)
{
    return StillRecord{fileName,         std::move(fields.title), std::move(fields.info),
                       std::move(fields.link), fields.kind,       fields.begin,
                       fields.end,       fields.locked};
}

// A timed picture found by the scan, by its index in the still list.
struct FoundTimer {
    int firstDelayMs = 0;
    int displayTimeMs = 0;
    std::size_t recordIndex = 0;
};

struct FolderContent {
    std::vector<StillRecord> records;
    std::vector<FoundTimer> timers;  // ordered by first delay
};

FolderContent ReadStillsFolder(const std::string& folder)
{
    const std::vector<FolderEntry> entries = ListFolder(folder);
    FolderContent content;
    content.records.reserve(entries.size());
    for (const FolderEntry& entry : entries) {
        if (!QualifiesAsStill(entry.name)) continue;
        StillNameFields fields = DecodeStillName(entry.name);
        if (fields.hasTimer) {
            // The size before the push_back below is the index this record will get: 2 for the
            // third still.
            content.timers.push_back(
                {fields.firstDelayMs, fields.displayTimeMs, content.records.size()});
        }
        content.records.push_back(RecordFromName(entry.name, std::move(fields)));
    }
    // Equal delays keep the order in which their pictures were found.
    std::stable_sort(content.timers.begin(), content.timers.end(),
                     [](const FoundTimer& a, const FoundTimer& b) {
                         return a.firstDelayMs < b.firstDelayMs;
                     });
    return content;
}

std::vector<TimerEntry> TimerTable(const std::vector<FoundTimer>& found,
                                   const std::vector<StillRecord>& records)
{
    std::vector<TimerEntry> table;
    table.reserve(found.size());
    for (const FoundTimer& timer : found) {
        // Points into the caller's vector, so that must already be the records' lasting place.
        table.push_back({timer.firstDelayMs, timer.displayTimeMs, &records[timer.recordIndex], 0});
    }
    return table;
}

}  // namespace

StillCollection::StillCollection(std::string stillsFolder)
    : stillsFolder_(std::move(stillsFolder))
{
}

void StillCollection::ScanStills(TimerHost& timers)
{
    FolderContent content = ReadStillsFolder(stillsFolder_);
    // Stops the old timers while TimerCount() still covers them; after a scan that finds fewer,
    // the surplus ids would be missed.
    for (int id = 1; id <= TimerCount(); ++id) timers.StopTimer(id);
    timers_.clear();
    records_ = std::move(content.records);
    timers_ = TimerTable(content.timers, records_);
    // The last id has the longest first delay, which OnPictureTimer relies on to restart the
    // cycle.
    for (int id = 1; id <= TimerCount(); ++id) {
        timers.StartTimer(id, timers_[static_cast<std::size_t>(id - 1)].firstDelayMs);
    }
}

// Changes the record in place, so a timer entry pointing to it sees the new name. The file itself
// is not renamed here, and an unknown name changes nothing.
void StillCollection::MarkStillUnallocated(const std::string& oldName, const std::string& newName)
{
    const auto it = std::find_if(records_.begin(), records_.end(),
                                 [&](const StillRecord& r) { return r.fileName == oldName; });
    if (it == records_.end()) return;
    it->fileName = newName;
    it->kind = static_cast<int>(AllocationKind::None);
}

// The pointer holds only until the next ScanStills, which replaces the records.
const StillRecord* StillCollection::FindStillByName(const std::string& name) const
{
    const auto it = std::find_if(records_.begin(), records_.end(),
                                 [&](const StillRecord& r) { return r.fileName == name; });
    return it == records_.end() ? nullptr : &*it;
}

// When titles repeat, the first record wins; an empty string means no match.
std::string StillCollection::FindStillNameByTitle(const std::string& title) const
{
    const auto it = std::find_if(records_.begin(), records_.end(),
                                 [&](const StillRecord& r) { return r.title == title; });
    return it == records_.end() ? std::string() : it->fileName;
}

TimerEntry* StillCollection::TimerEntryFor(int timerId)
{
    // With three entries, id 3 gives index 2, while 0 and 4 give null.
    if (timerId < 1 || timerId > TimerCount()) return nullptr;
    return &timers_[static_cast<std::size_t>(timerId - 1)];
}
