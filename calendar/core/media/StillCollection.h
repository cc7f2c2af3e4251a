#pragma once

// The calendar's list of still pictures, one record per qualifying entry of the Stills folder.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "calendar/core/media/AllocationKind.h"
#include "platform/base/CalendarDateTime.h"

// The timer section of a still's name: shown after the first delay, for the display time.
struct StillTimer {
    int firstDelayMs = 0;
    int displayTimeMs = 0;

    bool operator==(const StillTimer&) const = default;
};

struct StillRecord {
    std::string fileName;  // as found in the folder, raw bytes
    std::string title, info, link;  // decoded, UTF-8
    AllocationKind kind = AllocationKind::Month;
    CalendarDateTime begin, end;
    int locked = 0;
    std::optional<StillTimer> timer;

    bool operator==(const StillRecord&) const = default;
};

class StillCollection {
public:
    using const_iterator = std::vector<StillRecord>::const_iterator;

    explicit StillCollection(std::string stillsFolder);  // folder ends in '/'
    // Rebuilds the list from the folder (entries in name order).
    void ScanStills();

    // The first record named oldName takes newName and kind 3 (none).
    void MarkStillUnallocated(const std::string& oldName, const std::string& newName);

    const StillRecord* FindStillByName(const std::string& name) const;
    // The file name of the first record with exactly this title, or "".
    std::string FindStillNameByTitle(const std::string& title) const;

    std::size_t Count() const { return records_.size(); }
    const StillRecord& At(std::size_t index) const { return records_.at(index); }
    const_iterator begin() const { return records_.cbegin(); }
    const_iterator end() const { return records_.cend(); }

    const std::string& StillsFolder() const { return stillsFolder_; }

    // The same folder with the same records in the same order.
    bool operator==(const StillCollection&) const = default;

private:
    std::string stillsFolder_;
    std::vector<StillRecord> records_;
};
