#pragma once

// Moves a picture into the still picture folder so that no picture is ever lost: a rename where
// it works, else (another file system, a source folder the user may not write) a copy to a
// hidden temporary name in the target folder, flushed to disk and renamed into place, and only
// then the source removed where it can be. The source is the file its name names itself: a
// symbolic link is refused (Failed, ELOOP), never moved as the link nor followed. Paths are
// bytes.

#include <string>

enum class MoveOutcome {
    Moved,         // the picture is in place and the source is gone
    SourceKept,    // the picture is in place; the source could not be removed
    TargetExists,  // nothing done: replacing was not allowed and the target exists
    Failed,        // nothing done; error says why
};

struct MoveResult {
    MoveOutcome outcome = MoveOutcome::Failed;
    int error = 0;  // errno of the failing step
};

MoveResult MoveStill(const std::string& source, const std::string& target, bool replaceExisting);

// The copying way of MoveStill, used when a rename fails for a reason other than the target.
MoveResult CopyStillInto(const std::string& source, const std::string& target,
                         bool replaceExisting);
