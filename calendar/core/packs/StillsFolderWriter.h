#pragma once

// Writing new files into the Stills folder without ever replacing one that is there: each is
// written into the install's own hidden folder inside Stills (InstallFolder.h; the scan skips
// names beginning with '.') and renamed into place by a rename that refuses to replace, or a
// hard link where the file system lacks such a rename. Names are looked up relative to the
// opened folders, so a folder renamed meanwhile cannot send a file elsewhere.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "calendar/core/packs/FileOwner.h"
#include "platform/base/FileDescriptor.h"

// Gives the file or folder open as `fd` to `owner`, when there is one; false when that fails.
bool GiveTo(int fd, const std::optional<FileOwner>& owner);

// Opens the Stills folder for the calls below, making it (for `owner`) when it is missing (its
// parent must exist); a handle below 0 when neither works, with errno telling why.
FileDescriptor OpenStillsFolder(const std::string& stillsFolder,
                                const std::optional<FileOwner>& owner = {});

// True when the folder holds an entry of this name, of any kind (a dangling link counts).
bool NameExists(int folder, const std::string& name);

// A new file in the install folder, removed again unless it was handed on (Release()).
class NewStillFile {
public:
    // The name carries the given number; a name taken already moves on to the next free one.
    NewStillFile(int installFolder, std::uint64_t number,
                 const std::optional<FileOwner>& owner = {});
    ~NewStillFile();
    NewStillFile(const NewStillFile&) = delete;
    NewStillFile& operator=(const NewStillFile&) = delete;

    bool IsOpen() const { return fd_.Get() >= 0; }
    bool WriteAt(const void* data, std::size_t size, std::uint64_t offset);
    bool Truncate(std::uint64_t size);
    // Closes the file and reports a failure that only the close tells (a delayed write error).
    bool Close() { return fd_.Close(); }
    // Hands the written file's name in the install folder to the caller, who renames or removes
    // it from now on.
    std::string Release() { return std::exchange(name_, std::string()); }

private:
    int folder_;
    FileDescriptor fd_;
    std::string name_;
};

// Written files kept in the install folder until they go into place together: for a sync of the
// disk that serves them all, and until the whole pack has been read where a pack refused at its
// end must leave nothing behind. Whatever is neither renamed nor kept is removed.
class PendingStills {
public:
    PendingStills(int installFolder, int stills) : folder_(installFolder), stills_(stills) {}
    ~PendingStills() { Discard(); }
    PendingStills(const PendingStills&) = delete;
    PendingStills& operator=(const PendingStills&) = delete;

    void Add(std::string fileName, std::string name);
    std::size_t Count() const { return pending_.size(); }
    // Gets their bytes onto the disk, then renames each into place without replacing anything,
    // in the order added, and reports each: true, or false with errno telling why. False when
    // the disk could not be synced (errno tells why): then none is renamed, and all are removed
    // (and reported so).
    bool RenameAll(const std::function<void(const std::string& name, bool renamed)>& report);
    void Discard();

private:
    int folder_;
    int stills_;
    std::vector<std::pair<std::string, std::string>> pending_;  // name in the install folder, name
};
