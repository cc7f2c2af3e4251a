#pragma once

// The copies of pictures that the desktop shows behind its windows. The desktop never gets a
// still itself: a change of allocation renames the still under it. Each copy gets a name of its
// own (the time it was made), so that a desktop that keeps its picture by file name sees the
// change; it appears whole under that name in one rename; and once the desktop has taken a
// copy, the earlier ones go, except those a desktop setting still names.

#include <string>
#include <vector>

#include "platform/base/CalendarDateTime.h"

struct BackgroundCopyResult {
    std::string path;     // the copy; empty when it could not be made
    std::string problem;  // why not, in words
};

// Copies the bytes of `picture` into `folder` (made when missing) as
// dovrin-YYYYMMDD-HHMMSS.jpg of the local time `now`, with "-2", "-3", ... before ".jpg" when
// that name is taken. An existing file is never replaced.
BackgroundCopyResult WriteBackgroundCopy(const std::string& picture, const std::string& folder,
                                         const CalendarDateTime& now);

// Every copy in `folder` other than those in `keep` (the new copy, and the files the desktop's
// settings name) is removed; other files are left alone.
void RemoveEarlierCopies(const std::string& folder, const std::vector<std::string>& keep);

// Whether a file name is one that WriteBackgroundCopy gives.
bool IsBackgroundCopyName(const std::string& fileName);
