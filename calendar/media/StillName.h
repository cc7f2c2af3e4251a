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

#include "calendar/media/AllocationKind.h"
#include "platform/base/CalendarDateTime.h"

struct StillNameFields {
    std::string title, info, link;  // UTF-8
    AllocationKind kind = AllocationKind::Month;
    CalendarDateTime begin, end;
    int locked = 0;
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
