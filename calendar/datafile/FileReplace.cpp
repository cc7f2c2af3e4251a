#include "calendar/datafile/FileReplace.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kMaxAsideNumber = 9999;

bool WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Makes the rename itself durable; the new content is already in place, so a failure here
// changes nothing that the caller could act on.
void SyncFolder(const std::string& path)
{
    const int folder = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return;
    ::fsync(folder);
    ::close(folder);
}

bool WriteSyncedFile(const std::string& path, std::string_view bytes, const struct stat* old)
{
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    // The replacement keeps the permissions of the file it replaces.
    bool ok = old == nullptr || ::fchmod(fd, old->st_mode & 07777) == 0;
    ok = ok && WriteAll(fd, bytes) && ::fsync(fd) == 0;
    return ::close(fd) == 0 && ok;
}

// Moves without replacing: an existing target makes it fail with EEXIST.
int RenameNoReplace(const std::string& from, const std::string& to)
{
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // File systems without RENAME_NOREPLACE: a hard link fails on an existing name as well.
    if (::link(from.c_str(), to.c_str()) != 0) return errno;
    ::unlink(from.c_str());
    return 0;
}

}  // namespace

std::string ReplacementPathFor(const std::string& path) { return path + ".new"; }

bool ReplaceFileContents(const std::string& path, std::string_view bytes)
{
    struct stat old {};
    const bool hadOld = ::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    const std::string temporary = ReplacementPathFor(path);
    if (!WriteSyncedFile(temporary, bytes, hadOld ? &old : nullptr) ||
        ::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    SyncFolder(path);
    return true;
}

std::optional<std::string> MoveAside(const std::string& path, const std::string& suffix)
{
    for (int number = 0; number <= kMaxAsideNumber; ++number) {
        std::string target = path + suffix;
        if (number > 0) {
            // Appended piece by piece: g++ 12 at -O3 wrongly reports -Wrestrict inside
            // operator+(const char*, std::string&&).
            target += '.';
            target += std::to_string(number);
        }
        const int error = RenameNoReplace(path, target);
        if (error == 0) {
            SyncFolder(path);
            return target;
        }
        if (error != EEXIST) return std::nullopt;
    }
    return std::nullopt;
}
