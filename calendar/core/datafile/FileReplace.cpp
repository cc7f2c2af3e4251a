#include "calendar/core/datafile/FileReplace.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace {

constexpr int kMaxAsideNumber = 9999;
// As many links as the kernel follows in one path look-up.
constexpr int kMaxLinkHops = 40;

// 0, or the errno of the failing write.
int WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

std::string ErrorText(int error) { return std::strerror(error); }

// Makes the rename itself durable; the new content is already in place, so a failure here
// changes nothing that the caller could act on.
void SyncFolder(const std::string& path)
{
    const int folder = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return;
    ::fsync(folder);
    ::close(folder);
}

// The file a path names once every symbolic link on its last part is followed. Links in the
// folders above are left to the kernel.
std::optional<std::string> FollowLinks(std::string path, int& error)
{
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
        std::string target(PATH_MAX, '\0');
        const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
        if (length < 0) {
            error = errno;
            return std::nullopt;
        }
        target.resize(static_cast<std::size_t>(length));
        path = target.starts_with('/') ? target : FolderOf(path) + "/" + target;
    }
    error = ELOOP;
    return std::nullopt;
}

// Gives the new file the old one's owner and group where the user may (root, or a group the
// user belongs to), then its mode; chown comes first since it may clear set-id bits.
void KeepOwnerAndMode(int fd, const struct stat& old)
{
    if (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) {
        if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
            (void)::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
        }
    }
    (void)::fchmod(fd, old.st_mode & 07777);
}

SaveOutcome WriteSyncedFile(const std::string& path, std::string_view bytes, const struct stat* old)
{
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        return SaveOutcome::Failed("No file can be written in the folder " +
                                   Quoted(FolderOf(path)) + ": " + ErrorText(errno) + ".");
    }
    if (old != nullptr) KeepOwnerAndMode(fd, *old);
    int error = WriteAll(fd, bytes);
    if (error == 0 && ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error != 0) {
        return SaveOutcome::Failed("Writing " + Quoted(path) + " failed: " + ErrorText(error) +
                                   ".");
    }
    return SaveOutcome::Saved();
}

// Why the user may not replace an existing file; nothing when they may.
std::optional<std::string> ReplaceRefusal(const std::string& path, const struct stat& info)
{
    if (!S_ISREG(info.st_mode)) return Quoted(path) + " is not a file and is left as it is.";
    if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0) return std::nullopt;
    if (info.st_uid != ::geteuid()) {
        return Quoted(path) + " belongs to another user, who has not allowed you to change it.";
    }
    return Quoted(path) + " is read-only.";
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

SaveOutcome ReplaceFileContents(const std::string& path, std::string_view bytes)
{
    int linkError = 0;
    const std::optional<std::string> file = FollowLinks(path, linkError);
    if (!file) {
        return SaveOutcome::Failed(Quoted(path) + " is a link that cannot be followed: " +
                                   ErrorText(linkError) + ".");
    }
    struct stat old {};
    const bool hadOld = ::stat(file->c_str(), &old) == 0;
    if (hadOld) {
        if (auto refusal = ReplaceRefusal(*file, old)) {
            return SaveOutcome::Failed(std::move(*refusal));
        }
    }
    const std::string temporary = ReplacementPathFor(*file);
    SaveOutcome written = WriteSyncedFile(temporary, bytes, hadOld ? &old : nullptr);
    if (written && ::rename(temporary.c_str(), file->c_str()) != 0) {
        written = SaveOutcome::Failed(Quoted(*file) + " cannot be replaced: " +
                                      ErrorText(errno) + ".");
    }
    if (!written) {
        ::unlink(temporary.c_str());
        return written;
    }
    SyncFolder(*file);
    return written;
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
