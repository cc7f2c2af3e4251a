#include "adder/StillMover.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <vector>

#include "platform/base/FileDescriptor.h"

namespace {

std::string FolderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
}

bool Exists(const std::string& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

// A rename that replaces only when allowed; 0 or an errno.
int RenameInto(const std::string& from, const std::string& to, bool replace)
{
    if (replace) return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // A file system without no-replace renames: a hard link never replaces either.
    if (::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
        return 0;
    }
    if (errno == EEXIST || Exists(to)) return EEXIST;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

// Makes the new directory entry itself durable; a failure here loses nothing.
void SyncFolder(const std::string& folder)
{
    FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.Get() >= 0) ::fsync(fd.Get());
}

int WriteAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return 0;
}

int CopyContents(int from, int to)
{
    std::vector<char> buffer(1 << 16);
    for (;;) {
        const ssize_t got = ::read(from, buffer.data(), buffer.size());
        if (got < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (got == 0) return 0;
        if (const int error = WriteAll(to, buffer.data(), static_cast<std::size_t>(got))) {
            return error;
        }
    }
}

// Writes a complete, flushed copy of source under a hidden temporary name next to target.
// 0 or an errno; temporaryPath names the copy on success.
int WriteTemporaryCopy(const std::string& source, const std::string& target,
                       std::string& temporaryPath)
{
    FileDescriptor in(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
    if (in.Get() < 0) return errno;
    struct stat info {};
    if (::fstat(in.Get(), &info) != 0) return errno;

    std::string pattern = FolderOf(target) + ".fotavel-XXXXXX";
    FileDescriptor out(::mkostemp(pattern.data(), O_CLOEXEC));
    if (out.Get() < 0) return errno;
    int error = CopyContents(in.Get(), out.Get());
    if (error == 0 && ::fchmod(out.Get(), info.st_mode & 0777) != 0) error = errno;
    if (error == 0 && ::fsync(out.Get()) != 0) error = errno;
    if (!out.Close() && error == 0) error = errno;
    if (error != 0) {
        ::unlink(pattern.c_str());
        return error;
    }
    temporaryPath = pattern;
    return 0;
}

MoveResult RemoveSource(const std::string& source, const std::string& target)
{
    SyncFolder(FolderOf(target));
    if (::unlink(source.c_str()) != 0) return {MoveOutcome::SourceKept, errno};
    return {MoveOutcome::Moved, 0};
}

}  // namespace

MoveResult MoveStill(const std::string& source, const std::string& target, bool replaceExisting)
{
    struct stat info {};
    if (::stat(source.c_str(), &info) != 0) return {MoveOutcome::Failed, errno};
    if (!S_ISREG(info.st_mode)) return {MoveOutcome::Failed, EISDIR};

    const int renameError = RenameInto(source, target, replaceExisting);
    if (renameError == 0) {
        SyncFolder(FolderOf(target));
        return {MoveOutcome::Moved, 0};
    }
    if (renameError == EEXIST) return {MoveOutcome::TargetExists, EEXIST};
    // Another file system, a source folder the user may not change, a file system without
    // renames: a copy may still get there, and then the source stays where the rename failed.
    return CopyStillInto(source, target, replaceExisting);
}

MoveResult CopyStillInto(const std::string& source, const std::string& target,
                         bool replaceExisting)
{
    std::string temporary;
    if (const int error = WriteTemporaryCopy(source, target, temporary)) {
        return {MoveOutcome::Failed, error};
    }
    if (const int error = RenameInto(temporary, target, replaceExisting)) {
        ::unlink(temporary.c_str());
        return {error == EEXIST ? MoveOutcome::TargetExists : MoveOutcome::Failed, error};
    }
    return RemoveSource(source, target);
}
