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

// A new file in the install folder, removed again unless it was renamed into Stills.
class NewStillFile {
public:
    // The name carries the given number; a name taken already moves on to the next free one.
    // With an owner, the file is given to it.
    NewStillFile(int installFolder, int stills, std::uint64_t number,
                 const std::optional<FileOwner>& owner = {});
    ~NewStillFile();
    NewStillFile(const NewStillFile&) = delete;
    NewStillFile& operator=(const NewStillFile&) = delete;

    bool IsOpen() const { return fd_.Get() >= 0; }
    bool WriteAt(const void* data, std::size_t size, std::uint64_t offset);
    bool Truncate(std::uint64_t size);
    // Gets the file's bytes onto the disk and closes it, so that it can be named; false when
    // either fails (a delayed write error shows only there), with errno telling why.
    bool Close();
    // Renames the file to its name in Stills without replacing anything; errno tells why not.
    bool RenameTo(const std::string& name);
    // Hands the written file's name in the install folder to the caller, who renames or removes
    // it from now on.
    std::string Release() { return std::exchange(name_, std::string()); }

private:
    int folder_;
    int stills_;
    FileDescriptor fd_;
    std::string name_;
};

// Written files kept in the install folder until the whole pack has been read, so that a pack
// refused at its end leaves nothing behind. Whatever is neither renamed nor kept is removed.
class PendingStills {
public:
    PendingStills(int installFolder, int stills) : folder_(installFolder), stills_(stills) {}
    ~PendingStills() { Discard(); }
    PendingStills(const PendingStills&) = delete;
    PendingStills& operator=(const PendingStills&) = delete;

    void Add(std::string fileName, std::string name);
    std::size_t Count() const { return pending_.size(); }
    // Renames each into place without replacing anything, in the order added, and reports
    // each: true, or false with errno telling why.
    void RenameAll(const std::function<void(const std::string& name, bool renamed)>& report);
    void Discard();

private:
    int folder_;
    int stills_;
    std::vector<std::pair<std::string, std::string>> pending_;  // name in the install folder, name
};
