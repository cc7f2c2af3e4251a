/*
 * Builds still records from file names alone, without opening a picture. ScanStills replaces the
 * whole list, so record pointers and iterators obtained earlier must not be used after it. Both
 * lookups walk the records from the front and take the first match.
 */
#include "calendar/core/media/StillCollection.h"

#include <algorithm>
#include <utility>

#include "calendar/core/media/StillName.h"
#include "platform/base/FolderListing.h"

namespace {

// One '^' is enough: "a^b" qualifies and decodes to title b with the later text fields empty and
// kind 0.
bool QualifiesAsStill(const std::string& name)
{
    return !name.empty() && name.front() != '.' && name.find('^') != std::string::npos;
}

StillRecord RecordFromName(const std::string& fileName, StillNameFields&& fields)
{
    // Stays empty without a usable timer section, which keeps "no timer" distinct from a first
    // delay of 0.
    std::optional<StillTimer> timer;
    if (fields.hasTimer) timer = StillTimer{fields.firstDelayMs, fields.displayTimeMs};
    return StillRecord{fileName,    std::move(fields.title), std::move(fields.info),
                       std::move(fields.link), fields.kind,  fields.begin,
                       fields.end,  fields.locked,           timer};
}

}  // namespace

StillCollection::StillCollection(std::string stillsFolder)
    : stillsFolder_(std::move(stillsFolder))
{
}

void StillCollection::ScanStills()
{
    const std::vector<FolderEntry> entries = ListFolder(stillsFolder_);
    records_.clear();
    records_.reserve(entries.size());
    for (const FolderEntry& entry : entries) {
        // A folder, FIFO or device under a still's name holds no picture, and opening a FIFO
        // would wait for a writer.
        if (entry.isRegularFile && QualifiesAsStill(entry.name)) {
            records_.push_back(RecordFromName(entry.name, DecodeStillName(entry.name)));
        }
    }
}

void StillCollection::MarkStillUnallocated(const std::string& oldName, const std::string& newName)
{
    const auto it = std::find_if(records_.begin(), records_.end(),
                                 [&](const StillRecord& r) { return r.fileName == oldName; });
    if (it == records_.end()) return;
    // Changes the record only, not the file on disk. The dates, the lock and the timer keep their
    // values until the next scan decodes the new name.
    it->fileName = newName;
    it->kind = AllocationKind::None;
}

const StillRecord* StillCollection::FindStillByName(const std::string& name) const
{
    const auto it = std::find_if(records_.begin(), records_.end(),
                                 [&](const StillRecord& r) { return r.fileName == name; });
    return it == records_.end() ? nullptr : &*it;
}

std::string StillCollection::FindStillNameByTitle(const std::string& title) const
{
    // Compares decoded text, so a title with ':' is found although the file name stores another
    // character for it.
    const auto it = std::find_if(records_.begin(), records_.end(),
                                 [&](const StillRecord& r) { return r.title == title; });
    return it == records_.end() ? std::string() : it->fileName;
}
