/*
 * Loads the run's data, tells listeners about changes to the stills and allocations, and saves the
 * result. Loading reads the data file first and then the media, whose allocations are merged into
 * the list just read. Where an edit may turn out to change nothing, the state before and after is
 * compared, and Notify stays silent if they agree. Listeners sit in a shared map that
 * subscriptions hold only weakly, so a subscription may outlive the calendar data.
 */
#include "calendar/core/datafile/CalendarData.h"

#include <stdexcept>
#include <utility>

#include "platform/base/RegularFile.h"

CalendarData::Subscription::Subscription(std::weak_ptr<Listeners> listeners, int id)
    : listeners_(std::move(listeners)), id_(id)
{
}

CalendarData::Subscription::~Subscription() { End(); }

// The source is left empty, so its destructor does not erase the listener that now belongs to this
// object.
CalendarData::Subscription::Subscription(Subscription&& other) noexcept
    : listeners_(std::exchange(other.listeners_, {})), id_(std::exchange(other.id_, 0))
{
}

CalendarData::Subscription& CalendarData::Subscription::operator=(Subscription&& other) noexcept
{
    if (this != &other) {
        End();
        listeners_ = std::exchange(other.listeners_, {});
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

void CalendarData::Subscription::End()
{
    if (const std::shared_ptr<Listeners> listeners = listeners_.lock()) listeners->erase(id_);
    listeners_.reset();
}

CalendarData::CalendarData(const ProgramFolders& folders)
    : dataFile_(folders.dataFile), texts_(folders.text), stills_(folders.stills)
{
}

DataFileLoad CalendarData::Load()
{
    // Reading appends to the lists, so a second load without this reset would add to what the
    // first one left.
    content_ = DataFileContent();
    const DataFileLoad load = LoadDataFile(dataFile_, content_);
    saveAllowed_ = load.result != DataFileLoadResult::Unreadable &&
                   load.result != DataFileLoadResult::DamagedLeftInPlace;
    ReadMedia();
    // Taken after the media are read, so that allocations merged from the stills' names do not
    // count as changes of this run.
    contentAtLoad_ = saveAllowed_ ? std::string() : EncodedContent();
    return load;
}

void CalendarData::LoadToLook()
{
    content_ = DataFileContent();
    std::string bytes;
    if (ReadRegularFile(dataFile_, bytes) == RegularFileRead::Read) {
        DecodeDataFile(bytes, content_);
    }
    saveAllowed_ = false;
    ReadMedia();
}

void CalendarData::ReadMedia()
{
    texts_.LoadTexts();
    stills_.ScanStills();
    content_.allocations.MergeStillAllocations(stills_);
}

std::optional<SaveOutcome> CalendarData::Save() const
{
    if (!saveAllowed_) return std::nullopt;
    return SaveDataFile(dataFile_, content_);
}

bool CalendarData::ChangesLostAtExit() const
{
    return !saveAllowed_ && EncodedContent() != contentAtLoad_;
}

void CalendarData::RescanStills()
{
    const StillCollection stillsBefore = stills_;
    const AllocationList allocationsBefore = content_.allocations;
    stills_.ScanStills();
    content_.allocations.MergeStillAllocations(stills_);
    Notify({stills_ != stillsBefore, content_.allocations != allocationsBefore});
}

void CalendarData::AppendAllocation(AllocationEntry entry)
{
    content_.allocations.Append(std::move(entry));
    Notify({false, true});
}

std::optional<ClearFailure> CalendarData::ClearAllocation(const AllocationEntry& entry)
{
    // The entry lies inside the list, so its index is taken before the call, after which the
    // reference may name another entry or none.
    const std::size_t index = IndexOf(entry);
    const std::size_t countBefore = content_.allocations.Count();
    const StillCollection stillsBefore = stills_;
    // A failure part of the way may leave some stills renamed: they are told as well.
    std::optional<ClearFailure> failure = ::ClearAllocation(content_.allocations, index, stills_);
    Notify({stills_ != stillsBefore, content_.allocations.Count() != countBefore});
    return failure;
}

bool CalendarData::ReassignAllocation(const AllocationEntry& entry, const std::string& title)
{
    AllocationEntry& edited = content_.allocations.At(IndexOf(entry));
    const AllocationEntry before = edited;
    if (!::ReassignAllocation(edited, title)) return false;
    Notify({false, edited != before});
    return true;
}

std::size_t CalendarData::IndexOf(const AllocationEntry& entry) const
{
    const AllocationList& list = content_.allocations;
    for (std::size_t index = 0; index < list.Count(); ++index) {
        // Compares addresses, not values, as two entries may be equal; a copy of an entry is
        // therefore refused with the exception below.
        if (&list.At(index) == &entry) return index;
    }
    throw std::invalid_argument("the entry is not one of the calendar's allocations");
}

CalendarData::Subscription CalendarData::Listen(Listener listener)
{
    // Numbers start at 1, so the 0 of an empty subscription matches no listener.
    const int id = ++lastListenerId_;
    listeners_->emplace(id, std::move(listener));
    return Subscription(listeners_, id);
}

void CalendarData::Notify(const DataChange& change)
{
    if (!change.Any()) return;
    // A listener may end its own or another's subscription, or start one, while it is told.
    std::vector<int> ids;
    for (const auto& [id, listener] : *listeners_) ids.push_back(id);
    // If listener 1 ends 2 and starts 4 while 1, 2 and 3 are being told, 3 comes next and 4 waits
    // for the next notice.
    for (const int id : ids) {
        const auto found = listeners_->find(id);
        if (found == listeners_->end()) continue;
        // A copy, because a listener that ends its own subscription erases the stored function
        // while it is running.
        const Listener listener = found->second;
        listener(change);
    }
}
