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

// The source, opened as the file it names itself: a symbolic link is refused (ELOOP), and so is
// anything but a plain file. Its identity is what the move checks the moved name against.
struct OpenedSource {
    FileDescriptor fd;
    struct stat info {};
};

int OpenSource(const std::string& source, OpenedSource& opened)
{
    // Not blocking: a pipe put in the picture's place must not hold the window.
    opened.fd.Reset(::open(source.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!opened.fd.IsOpen()) return errno;
    if (::fstat(opened.fd.Get(), &opened.info) != 0) return errno;
    return S_ISREG(opened.info.st_mode) ? 0 : EISDIR;
}

// True when `path` itself (not a link's target) is the file that was opened.
bool IsOpenedFile(const std::string& path, const OpenedSource& opened)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && info.st_dev == opened.info.st_dev &&
           info.st_ino == opened.info.st_ino;
}

// A hidden name of our own in the folder of target: the scan never takes a name with a dot.
// 0 or an errno.
int ReserveTemporaryName(const std::string& target, std::string& temporaryPath,
                         FileDescriptor& fd)
{
    temporaryPath = FolderOf(target) + ".fotavel-XXXXXX";
    fd.Reset(::mkostemp(temporaryPath.data(), O_CLOEXEC));
    return fd.IsOpen() ? 0 : errno;
}

// Writes a complete, flushed copy of the opened source under a hidden temporary name next to
// target. 0 or an errno; temporaryPath names the copy on success.
int WriteTemporaryCopy(const OpenedSource& source, const std::string& target,
                       std::string& temporaryPath)
{
    std::string pattern;
    FileDescriptor out;
    if (const int error = ReserveTemporaryName(target, pattern, out)) return error;
    int error = CopyContents(source.fd.Get(), out.Get());
    if (error == 0 && ::fchmod(out.Get(), source.info.st_mode & 0777) != 0) error = errno;
    if (error == 0 && ::fsync(out.Get()) != 0) error = errno;
    if (!out.Close() && error == 0) error = errno;
    if (error != 0) {
        ::unlink(pattern.c_str());
        return error;
    }
    temporaryPath = pattern;
    return 0;
}

// Removes the source's name, unless it has come to name another file since it was opened.
MoveResult RemoveSource(const std::string& source, const OpenedSource& opened,
                        const std::string& target)
{
    SyncFolder(FolderOf(target));
    if (!IsOpenedFile(source, opened)) return {MoveOutcome::SourceKept, EEXIST};
    if (::unlink(source.c_str()) != 0) return {MoveOutcome::SourceKept, errno};
    return {MoveOutcome::Moved, 0};
}

MoveResult CopyOpenedInto(const OpenedSource& opened, const std::string& source,
                          const std::string& target, bool replaceExisting)
{
    std::string temporary;
    if (const int error = WriteTemporaryCopy(opened, target, temporary)) {
        return {MoveOutcome::Failed, error};
    }
    if (const int error = RenameInto(temporary, target, replaceExisting)) {
        ::unlink(temporary.c_str());
        return {error == EEXIST ? MoveOutcome::TargetExists : MoveOutcome::Failed, error};
    }
    return RemoveSource(source, opened, target);
}

}  // namespace

// The rename goes by name, and the name may have come to mean another file (a link) since the
// source was opened and looked at. So the source is first renamed to a hidden name of our own
// in the still folder, checked to be the file opened, and only then given its name; anything
// else goes back where it came from.
MoveResult MoveStill(const std::string& source, const std::string& target, bool replaceExisting)
{
    OpenedSource opened;
    if (const int error = OpenSource(source, opened)) return {MoveOutcome::Failed, error};

    std::string hidden;
    {
        // Only the name is wanted: the source takes the place of the empty file.
        FileDescriptor placeholder;
        if (const int error = ReserveTemporaryName(target, hidden, placeholder)) {
            return {MoveOutcome::Failed, error};
        }
    }
    if (::rename(source.c_str(), hidden.c_str()) != 0) {
        ::unlink(hidden.c_str());
        // Another file system, a source folder the user may not change: a copy may still get
        // there, and then the source stays where the rename failed.
        return CopyOpenedInto(opened, source, target, replaceExisting);
    }
    if (!IsOpenedFile(hidden, opened)) {
        ::rename(hidden.c_str(), source.c_str());
        return {MoveOutcome::Failed, ELOOP};
    }
    if (const int error = RenameInto(hidden, target, replaceExisting)) {
        ::rename(hidden.c_str(), source.c_str());
        return {error == EEXIST ? MoveOutcome::TargetExists : MoveOutcome::Failed, error};
    }
    SyncFolder(FolderOf(target));
    return {MoveOutcome::Moved, 0};
}

MoveResult CopyStillInto(const std::string& source, const std::string& target,
                         bool replaceExisting)
{
    OpenedSource opened;
    if (const int error = OpenSource(source, opened)) return {MoveOutcome::Failed, error};
    return CopyOpenedInto(opened, source, target, replaceExisting);
}
