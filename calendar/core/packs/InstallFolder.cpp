#include "calendar/core/packs/InstallFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <csignal>
#include <string_view>
#include <vector>

namespace {

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
constexpr std::string_view kEarlierVersionPrefix = ".dovrin-pack-";

// The names in a folder, "." and ".." left out; empty when it cannot be read.
std::vector<std::string> NamesIn(int folder)
{
    std::vector<std::string> names;
    const int copy = ::openat(folder, ".", kFolderFlags);
    if (copy < 0) return names;
    DIR* const listing = ::fdopendir(copy);
    if (listing == nullptr) {
        ::close(copy);
        return names;
    }
    while (const dirent* entry = ::readdir(listing)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") names.emplace_back(name);
    }
    ::closedir(listing);
    return names;
}

// Install folders hold plain files only; a folder inside one is not of this program's making
// and stays (and keeps the install folder).
void RemoveFilesIn(int folder)
{
    for (const std::string& name : NamesIn(folder)) ::unlinkat(folder, name.c_str(), 0);
}

bool LockWaiting(int fd)
{
    int result = 0;
    do {
        result = ::flock(fd, LOCK_EX);
    } while (result != 0 && errno == EINTR);
    return result == 0;
}

std::string NewFolderName(int attempt)
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return std::to_string(::getpid()) + "-" +
           std::to_string(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()) +
           "-" + std::to_string(attempt);
}

}  // namespace

InstallFolder::InstallFolder(int stills, const std::optional<FileOwner>& owner) : stills_(stills)
{
    // The folder of install folders may vanish between the steps below (another install's
    // clean-up removes it when it is empty), and a new install folder may be taken for a
    // leftover before its lock is held: either way the next attempt starts afresh.
    for (int attempt = 0; attempt < 32; ++attempt) {
        const bool madeParent = ::mkdirat(stills, kInstallsFolderName, 0700) == 0;
        if (!madeParent && errno != EEXIST) return;
        parent_.Reset(::openat(stills, kInstallsFolderName, kFolderFlags));
        if (parent_.Get() < 0) {
            if (errno == ENOENT) continue;
            if (errno != ENOTDIR && errno != ELOOP) return;
            // The name is this program's: a file or a link there is no install's, and goes.
            if (::unlinkat(stills, kInstallsFolderName, 0) != 0 && errno != ENOENT) return;
            continue;
        }
        if (madeParent && !GiveTo(parent_.Get(), owner)) return;
        name_ = NewFolderName(attempt);
        if (::mkdirat(parent_.Get(), name_.c_str(), 0700) != 0) {
            if (errno == ENOENT || errno == EEXIST) continue;
            return;
        }
        folder_.Reset(::openat(parent_.Get(), name_.c_str(), kFolderFlags));
        if (folder_.Get() < 0) {
            if (errno == ENOENT) continue;
            return;
        }
        if (!GiveTo(folder_.Get(), owner)) {
            const int why = errno;
            folder_.Reset();
            ::unlinkat(parent_.Get(), name_.c_str(), AT_REMOVEDIR);
            errno = why;
            return;
        }
        // Where the file system has no locks, nobody else can lock the folder either, so no
        // clean-up ever takes it for a leftover.
        const bool locked = LockWaiting(folder_.Get());
        struct stat info {};
        if (!locked || (::fstat(folder_.Get(), &info) == 0 && info.st_nlink > 0)) return;
        folder_.Reset(-1);  // removed by a clean-up before the lock was ours
    }
    folder_.Reset(-1);
    errno = EAGAIN;
}

InstallFolder::~InstallFolder()
{
    if (!IsOpen()) return;
    RemoveFilesIn(folder_.Get());
    ::unlinkat(parent_.Get(), name_.c_str(), AT_REMOVEDIR);
    folder_.Reset(-1);
    // Only when empty: another install may be at work beside this one.
    ::unlinkat(stills_, kInstallsFolderName, AT_REMOVEDIR);
}

void RemoveAbandonedInstallFolders(int stills)
{
    const FileDescriptor parent(::openat(stills, kInstallsFolderName, kFolderFlags));
    if (parent.Get() < 0) return;
    for (const std::string& name : NamesIn(parent.Get())) {
        const FileDescriptor folder(::openat(parent.Get(), name.c_str(), kFolderFlags));
        if (folder.Get() < 0) {
            if (errno == ENOTDIR || errno == ELOOP) ::unlinkat(parent.Get(), name.c_str(), 0);
            continue;
        }
        if (::flock(folder.Get(), LOCK_EX | LOCK_NB) != 0) continue;  // its install is running
        RemoveFilesIn(folder.Get());
        ::unlinkat(parent.Get(), name.c_str(), AT_REMOVEDIR);
    }
    ::unlinkat(stills, kInstallsFolderName, AT_REMOVEDIR);
}

void RemoveAbandonedInstalls(const std::string& stillsFolder)
{
    const FileDescriptor stills(::open(stillsFolder.c_str(), kFolderFlags));
    if (stills.Get() >= 0) RemoveAbandonedInstallFolders(stills.Get());
}

void RemoveEarlierVersionLeftovers(int stills)
{
    for (const std::string& name : NamesIn(stills)) {
        if (!name.starts_with(kEarlierVersionPrefix)) continue;
        // ".dovrin-pack-" PID "-" ...: a process number of digits only, above 0.
        const char* const first = name.data() + kEarlierVersionPrefix.size();
        const char* const last = name.data() + name.size();
        int pid = 0;
        const auto [end, error] = std::from_chars(first, last, pid);
        if (error != std::errc() || end == first || end == last || *end != '-' || pid <= 0)
            continue;
        if (::kill(pid, 0) == 0 || errno != ESRCH) continue;  // its process may still write
        struct stat info {};
        if (::fstatat(stills, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(info.st_mode))
            ::unlinkat(stills, name.c_str(), 0);
    }
}
