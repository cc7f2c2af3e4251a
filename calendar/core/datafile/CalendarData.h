#pragma once

// What the calendar holds for its whole run, in one owner: the data file's content (the
// allocation list, the telephone book, the notes, the linked picture and the two strings carried
// along) and the still and text collections. It reads them at the start and writes the data
// file. The stills and the allocations change only through it, and every change is told to
// whoever listens by one notice, whoever made it: a window that shows them stays current however
// the change came about (the Options window, a pack, another program's new still found by a
// scan). The application object owns it; the windows, the picture of the day and the desktop
// background borrow it.

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "calendar/core/allocations/AllocationEditing.h"
#include "calendar/core/allocations/AllocationList.h"
#include "calendar/core/datafile/DataFile.h"
#include "calendar/core/media/StillCollection.h"
#include "calendar/core/media/TextCollection.h"
#include "platform/base/ProgramFolder.h"

// What a notice says has changed; a scan may change both.
struct DataChange {
    bool stills = false;
    bool allocations = false;

    bool Any() const { return stills || allocations; }
};

class CalendarData {
public:
    using Listener = std::function<void(const DataChange&)>;

    // A listener hears the notices for as long as its subscription lives.
    class Subscription {
    public:
        Subscription() = default;
        ~Subscription();
        Subscription(Subscription&& other) noexcept;
        Subscription& operator=(Subscription&& other) noexcept;
        Subscription(const Subscription&) = delete;
        Subscription& operator=(const Subscription&) = delete;

    private:
        friend class CalendarData;
        using Listeners = std::map<int, Listener>;
        Subscription(std::weak_ptr<Listeners> listeners, int id);
        void End();

        std::weak_ptr<Listeners> listeners_;
        int id_ = 0;
    };

    // A telephone book's or the notes' two lists, paired by position.
    struct PairedLists {
        std::vector<std::string>& keys;
        std::vector<std::string>& values;
    };

    explicit CalendarData(const ProgramFolders& folders);
    CalendarData(const CalendarData&) = delete;
    CalendarData& operator=(const CalendarData&) = delete;

    // The start: the data file (one not read whole is moved aside, see LoadDataFile), the texts
    // of the day, the still scan and the allocations the stills' names carry merged into the
    // list. No notice: nothing has been shown yet.
    DataFileLoad Load();
    // The same for a program that only looks: a damaged data file is read as far as it goes
    // and stays where it is, and nothing is ever saved.
    void LoadToLook();

    // False when the data file is there but could not be read whole and could not be moved
    // aside, or cannot be read at all: saving over it would replace the user's only copy with
    // what little this run has, so it is never written.
    bool SaveAllowed() const { return saveAllowed_; }
    // Replaces the data file with what the run holds now (SaveDataFile); nothing when saving is
    // not allowed.
    std::optional<SaveOutcome> Save() const;
    // The bytes a save would write now.
    std::string EncodedContent() const { return EncodeDataFile(content_); }
    // True when the data file is never written and the run has changed what it read, which is
    // then lost when the program ends.
    bool ChangesLostAtExit() const;

    const DataFileContent& Content() const { return content_; }
    const AllocationList& Allocations() const { return content_.allocations; }
    const StillCollection& Stills() const { return stills_; }
    // Drawing a text at random moves the collection's own draw on.
    TextCollection& Texts() { return texts_; }
    // Edited in place by the side panel; they are not part of the notice.
    PairedLists TelephoneBook() { return {content_.names, content_.numbers}; }
    PairedLists Notes() { return {content_.headers, content_.messages}; }

    // The changes to the stills and the allocations, each told by the notice when it changed
    // anything.
    // The Stills folder read again, as another program (a pack, the adder) may have changed it
    // meanwhile, and the allocations the names carry merged into the list.
    void RescanStills();
    void AppendAllocation(AllocationEntry entry);
    // `entry` is one of Allocations(): see ClearAllocation and ReassignAllocation in
    // AllocationEditing.h.
    std::optional<ClearFailure> ClearAllocation(const AllocationEntry& entry);
    bool ReassignAllocation(const AllocationEntry& entry, const std::string& title);

    [[nodiscard]] Subscription Listen(Listener listener);

private:
    void ReadMedia();
    std::size_t IndexOf(const AllocationEntry& entry) const;
    void Notify(const DataChange& change);

    std::string dataFile_;
    DataFileContent content_;
    TextCollection texts_;
    StillCollection stills_;
    bool saveAllowed_ = true;
    // What the run held once started, kept only when the data file is never written.
    std::string contentAtLoad_;
    std::shared_ptr<Subscription::Listeners> listeners_ =
        std::make_shared<Subscription::Listeners>();
    int lastListenerId_ = 0;
};
