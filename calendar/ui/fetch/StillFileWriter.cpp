/*
 * Writes a picture to a hidden file, syncs it and renames it to its final name, and clears away
 * old hidden files. The hidden file lies in the target folder itself, so the rename need not cross
 * file systems. The two jobs share only the hidden prefix, by which the clean-up knows its files.
 */
#include "calendar/ui/fetch/StillFileWriter.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "calendar/core/media/StillName.h"
#include "platform/base/FileDescriptor.h"
#include "platform/base/FileRename.h"
#include "platform/base/FileSync.h"

namespace {

constexpr std::string_view kHiddenPrefix = ".fetching-";

std::string SystemReason(int error) { return std::generic_category().message(error); }

// One write may take only part of the bytes, so the loop goes on with the rest. An interrupted
// call is repeated; a write of nothing counts as failure, or the loop might never end.
bool WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// A hidden file of its own in the folder: another run (dovrinctl beside the calendar) never
// writes into it.
FileDescriptor CreateHiddenFile(const std::string& folder, std::string& path)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        path = folder + std::string(kHiddenPrefix) + std::to_string(::getpid()) + "-" +
               std::to_string(attempt);
        // O_EXCL refuses a name that exists, even one left by an earlier process with the same id:
        // process 4321 then goes from .fetching-4321-0 to .fetching-4321-1. Another error ends the
        // attempts at once, with errno left for the caller's message.
        FileDescriptor fd(
            ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
        if (fd.IsOpen() || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return FileDescriptor();
}

}  // namespace

std::string WriteStillIntoPlace(const std::string& stillsFolder, const std::string& name,
                                std::string_view bytes)
{
    if (!IsWellFormedStillName(name)) return "the picture's name is not a still name";
    std::string hidden;
    FileDescriptor fd = CreateHiddenFile(stillsFolder, hidden);
    if (!fd.IsOpen()) return "cannot write into " + stillsFolder + ": " + SystemReason(errno);
    // Each step runs only if the one before it succeeded, so a file not fully written, synced and
    // closed is never renamed.
    const bool written = WriteAll(fd.Get(), bytes) && SyncFile(fd.Get()) && fd.Close();
    // Kept at once, since the unlink below may change errno.
    int error = errno;
    if (written) {
        if (const std::error_code renamed = RenameWithoutReplacing(hidden, stillsFolder + name)) {
            error = renamed.value();
        } else {
            // The still is in place: a failed sync of its name leaves nothing to act on.
            SyncFolder(stillsFolder);
            return {};
        }
    }
    ::unlink(hidden.c_str());
    return "cannot write the picture into " + stillsFolder + ": " + SystemReason(error);
}

void RemoveStaleHiddenFiles(const std::string& stillsFolder, std::chrono::hours age)
{
    namespace fs = std::filesystem;
    // The error-code calls keep a missing or unreadable folder from throwing; the loop just ends.
    std::error_code error;
    const auto oldest = fs::file_time_type::clock::now() - age;
    for (fs::directory_iterator entry(stillsFolder, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        std::error_code ignored;
        // is_regular_file follows links, so links are ruled out separately.
        if (!name.starts_with(kHiddenPrefix) || !entry->is_regular_file(ignored) ||
            entry->is_symlink(ignored)) {
            continue;
        }
        const auto changed = fs::last_write_time(entry->path(), ignored);
        // A failed time query returns the earliest time there is, which would pass for stale;
        // hence the error check first.
        if (!ignored && changed < oldest) fs::remove(entry->path(), ignored);
    }
}
