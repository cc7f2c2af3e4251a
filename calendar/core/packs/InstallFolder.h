#pragma once

// Every install writes its files into a hidden folder of its own inside Stills and renames them
// into place from there. The install holds an flock on that folder for as long as it runs, and
// the kernel drops the lock with the process: a folder that can be locked belongs to an install
// that was cut off (killed, crashed, the machine went down), and its files are removed by the
// next install or the calendar's next start. All install folders live in one hidden folder, so
// looking for leftovers costs a single failed open when there are none.

#include <optional>
#include <string>

#include "calendar/core/packs/StillsFolderWriter.h"

// The name of the hidden folder in Stills that holds the install folders.
inline constexpr const char* kInstallsFolderName = ".dovrin-installs";

class InstallFolder {
public:
    // Makes and locks a new install folder in the Stills folder opened as `stills`, for
    // `owner` when there is one; IsOpen() is false when that fails, with errno telling why.
    // Whatever else stands at the name of the folder of install folders is removed (a link is
    // never followed).
    InstallFolder(int stills, const std::optional<FileOwner>& owner);
    // Removes what is left in the folder, the folder, and the folder of install folders when it
    // is empty.
    ~InstallFolder();
    InstallFolder(const InstallFolder&) = delete;
    InstallFolder& operator=(const InstallFolder&) = delete;

    bool IsOpen() const { return folder_.Get() >= 0; }
    int Get() const { return folder_.Get(); }

private:
    int stills_;
    FileDescriptor parent_;
    FileDescriptor folder_;
    std::string name_;
};

// Removes the install folders of installs that no longer run; those in use stay. Cheap when
// there are none: one open that fails.
void RemoveAbandonedInstallFolders(int stills);

// The same for a Stills folder given by its path, for the calendar's start; does nothing when
// the folder cannot be opened.
void RemoveAbandonedInstalls(const std::string& stillsFolder);

// Earlier versions wrote an install's files straight into Stills as ".dovrin-pack-PID-N-A";
// removes those whose process no longer exists. Reads the whole folder: for installs only.
void RemoveEarlierVersionLeftovers(int stills);
