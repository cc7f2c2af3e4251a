#pragma once

// The still picture name codec. A still picture carries its data in its file name:
//
//   prefix ^ title ^ info ^ link ^ K begin [- end] ^ L [^ first - display - U1 x U2] [rest]
//
// Names are bytes on disk. A name that is valid UTF-8 is read as UTF-8, any other as
// Windows-1252; the decoded text fields are UTF-8. Five characters that a file name cannot hold
// travel as others: '\' as Ç, '/' as é, ':' as â, © as à, '?' as å.

#include <optional>
#include <string>
#include <string_view>

#include "calendar/core/media/AllocationKind.h"
#include "platform/base/CalendarDateTime.h"

struct StillNameFields {
    std::string title, info, link;  // UTF-8
    AllocationKind kind = AllocationKind::Month;
    CalendarDateTime begin, end;
    int locked = 0;
    // Only a whole timer section with a display time above 0 makes a timer.
    bool hasTimer = false;
    int firstDelayMs = 0, displayTimeMs = 0;
};

// Reads any bytes without failing: a name that ends early or lacks separators gives its missing
// text fields empty, its missing digits 0 and its missing dates the local time of 0 seconds.
StillNameFields DecodeStillName(std::string_view fileNameBytes);

struct StillNameInput {
    std::string title, info, link;  // UTF-8
    AllocationKind kind;
    CalendarDateTime beginDay;
    CalendarDateTime endMoment;  // the end date as picked, with its time of day
    bool locked;
};

// The name the adder gives a new picture (UTF-8 bytes): empty prefix, no extension, no timer.
std::string EncodeStillName(const StillNameInput& input);

// The name with its kind field turned into "3" and every other byte kept; nothing when the name
// has fewer than four separators or ends right after the fourth.
std::optional<std::string> ClearStillAllocation(std::string_view fileNameBytes);

// True when the name follows the layout in full, so that a picture pack may bring it into the
// Stills folder: four separators, a kind digit, a begin count of digits (none for a name without
// dates) with an optional '-' and end count, a separator and a locked digit; anything may follow
// (a timer section, an extension). The name must also be one plain file name that the scan
// takes: at most 255 bytes, no '/' and no zero byte, not beginning with '.'.
bool IsWellFormedStillName(std::string_view fileNameBytes);
