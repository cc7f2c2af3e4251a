/*
 * Creates files under temporary names in one folder and moves them to their final names in another
 * without overwriting. A NewStillFile is written, resized if need be and closed, then either
 * renamed at once or released to PendingStills, which later renames or deletes its whole list.
 * Both keep the folder descriptors as plain numbers, so the caller must hold the folders open
 * until these objects are gone. An empty name_ means there is no file left to remove.
 */
#include "calendar/core/packs/StillsFolderWriter.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

#include "platform/base/FileSync.h"

bool GiveTo(int fd, const std::optional<FileOwner>& owner)
{
    return !owner || ::fchown(fd, owner->user, owner->group) == 0;
}

FileDescriptor OpenStillsFolder(const std::string& stillsFolder,
                                const std::optional<FileOwner>& owner)
{
    constexpr int kFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
    const int fd = ::open(stillsFolder.c_str(), kFlags);
    if (fd >= 0 || errno != ENOENT) return FileDescriptor(fd);
    if (::mkdir(stillsFolder.c_str(), 0777) != 0) {
        // EEXIST means that the name appeared since the first open, or is a dangling link.
        // Whatever is there is opened as it stands and not given to the owner.
        if (errno != EEXIST) return FileDescriptor();
        return FileDescriptor(::open(stillsFolder.c_str(), kFlags));
    }
    // O_NOFOLLOW keeps the change of owner off another folder, should the one just made have been
    // swapped for a link. The first open does follow links, so Stills may itself be one.
    FileDescriptor made(::open(stillsFolder.c_str(), kFlags | O_NOFOLLOW));
    if (made.Get() >= 0 && !GiveTo(made.Get(), owner)) made.Reset();
    return made;
}

bool NameExists(int folder, const std::string& name)
{
    struct stat info {};
    // Only ENOENT makes a name free; another error, such as EACCES, reports it as taken.
    return ::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT;
}

NewStillFile::NewStillFile(int installFolder, int stills, std::uint64_t number,
                           const std::optional<FileOwner>& owner)
    : folder_(installFolder), stills_(stills)
{
    // Number 12 tries 12-0, 12-1 and so on up to 12-99. O_EXCL fails on a taken name; any error
    // but EEXIST ends the search, as another name would not help.
    for (int attempt = 0; attempt < 100 && fd_.Get() < 0; ++attempt) {
        name_ = std::to_string(number) + "-" + std::to_string(attempt);
        fd_.Reset(::openat(folder_, name_.c_str(),
                           O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
        if (fd_.Get() < 0 && errno != EEXIST) break;
    }
    if (fd_.Get() >= 0 && !GiveTo(fd_.Get(), owner)) {
        // Kept because unlinking and closing may overwrite the errno of the failed fchown.
        const int why = errno;
        ::unlinkat(folder_, name_.c_str(), 0);
        fd_.Reset();
        errno = why;
    }
    if (fd_.Get() < 0) name_.clear();
}

NewStillFile::~NewStillFile()
{
    if (!name_.empty()) ::unlinkat(folder_, name_.c_str(), 0);
}

bool NewStillFile::WriteAt(const void* data, std::size_t size, std::uint64_t offset)
{
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t written = ::pwrite(fd_.Get(), bytes, size, static_cast<off_t>(offset));
        if (written < 0 && errno == EINTR) continue;
        // A short write goes round again with the rest; a result of 0 counts as failure, or the
        // loop might never end.
        if (written <= 0) return false;
        bytes += written;
        size -= static_cast<std::size_t>(written);
        offset += static_cast<std::uint64_t>(written);
    }
    return true;
}

// Can lengthen the file too: the added part reads as zeros, which gives a hole at the end its
// size.
bool NewStillFile::Truncate(std::uint64_t size)
{
    return ::ftruncate(fd_.Get(), static_cast<off_t>(size)) == 0;
}

bool NewStillFile::Close()
{
    if (SyncFile(fd_.Get())) return fd_.Close();
    const int why = errno;
    fd_.Close();
    errno = why;
    return false;
}

namespace {

bool RenameWithoutReplacing(int fromFolder, const std::string& from, int toFolder,
                            const std::string& to)
{
    int result = ::renameat2(fromFolder, from.c_str(), toFolder, to.c_str(), RENAME_NOREPLACE);
    // The file system or the kernel lacks the flag. linkat fails on a taken name, so this way
    // replaces nothing either. A failed unlink is ignored, since the file has its final name by
    // then.
    if (result != 0 && (errno == EINVAL || errno == ENOSYS)) {
        result = ::linkat(fromFolder, from.c_str(), toFolder, to.c_str(), 0);
        if (result == 0) ::unlinkat(fromFolder, from.c_str(), 0);
    }
    return result == 0;
}

}  // namespace

bool NewStillFile::RenameTo(const std::string& name)
{
    const bool renamed = RenameWithoutReplacing(folder_, name_, stills_, name);
    if (renamed) name_.clear();
    return renamed;
}

// fileName should come from Release(); a NewStillFile that still held it would delete the file in
// its destructor.
void PendingStills::Add(std::string fileName, std::string name)
{
    pending_.emplace_back(std::move(fileName), std::move(name));
}

void PendingStills::RenameAll(
    const std::function<void(const std::string& name, bool renamed)>& report)
{
    for (const auto& [fileName, name] : pending_) {
        const bool renamed = RenameWithoutReplacing(folder_, fileName, stills_, name);
        // Kept for report, since unlinkat may change errno. report must not call Add, which could
        // invalidate the iterators of this loop.
        const int why = errno;
        if (!renamed) ::unlinkat(folder_, fileName.c_str(), 0);
        errno = why;
        report(name, renamed);
    }
    pending_.clear();
}

void PendingStills::Discard()
{
    for (const auto& entry : pending_) ::unlinkat(folder_, entry.first.c_str(), 0);
    pending_.clear();
}
