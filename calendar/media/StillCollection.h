#pragma once

// The calendar's list of still pictures, one record per qualifying entry of the Stills folder,
// and the table of timed pictures that the scan sets up (timer ids 1 and up; 0 is the day timer).

#include <cstddef>
#include <string>
#include <vector>

#include "platform/base/CalendarDateTime.h"

struct StillRecord {
    std::string fileName;  // as found in the folder, raw bytes
    std::string title, info, link;  // decoded, UTF-8
    int kind = 0;
    CalendarDateTime begin, end;
    int locked = 0;
};

struct TimerEntry {
    int firstDelayMs = 0;
    int displayTimeMs = 0;
    const StillRecord* record = nullptr;  // valid until the next scan
    int showing = 0;                      // 0 waiting for the first delay, 1 being shown
};

// The window that runs the picture timers. Timers repeat until stopped or restarted.
class TimerHost {
public:
    virtual ~TimerHost() = default;
    virtual void StartTimer(int id, int intervalMs) = 0;  // (re)starts, repeating
    virtual void StopTimer(int id) = 0;
};

class StillCollection {
public:
    using const_iterator = std::vector<StillRecord>::const_iterator;

    explicit StillCollection(std::string stillsFolder);  // folder ends in '/'
    // A copy's timer entries would point into the original's records.
    StillCollection(const StillCollection&) = delete;
    StillCollection& operator=(const StillCollection&) = delete;
    StillCollection(StillCollection&&) = default;
    StillCollection& operator=(StillCollection&&) = default;

    // Rebuilds the list and the timer table from the folder (entries in name order) and
    // restarts the picture timers on the host.
    void ScanStills(TimerHost& timers);

    // The first record named oldName takes newName and kind 3 (none).
    void MarkStillUnallocated(const std::string& oldName, const std::string& newName);

    const StillRecord* FindStillByName(const std::string& name) const;
    // The file name of the first record with exactly this title, or "".
    std::string FindStillNameByTitle(const std::string& title) const;

    std::size_t Count() const { return records_.size(); }
    const StillRecord& At(std::size_t index) const { return records_.at(index); }
    const_iterator begin() const { return records_.cbegin(); }
    const_iterator end() const { return records_.cend(); }

    // The entry of timer id 1..TimerCount(), else nullptr.
    TimerEntry* TimerEntryFor(int timerId);
    int TimerCount() const { return static_cast<int>(timers_.size()); }

    const std::string& StillsFolder() const { return stillsFolder_; }

private:
    std::string stillsFolder_;
    // Filled completely before the timer table points into it, and never grown until the next
    // scan, so the entries' record pointers stay valid.
    std::vector<StillRecord> records_;
    std::vector<TimerEntry> timers_;
};
