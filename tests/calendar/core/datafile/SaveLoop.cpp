// Saves two contents over one data file, the second sample and then the first again, and kills
// itself with SIGKILL just before its Nth call that changes a file or the folder (open, write,
// fsync, fchmod, fchown, close, rename, unlink). The crash test runs it for every N in turn, so
// the kills land before each of those calls, on a fast machine as on a loaded one. Ends with
// status 0 when both saves were done before the Nth call.
//
//   datafile_save_loop FILE N
//
// The calls are counted by defining them here: the data file library, linked into this program,
// calls these instead of the C library's, and they go on to the system calls themselves.

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <csignal>

#include "calendar/core/datafile/DataFile.h"
#include "tests/calendar/core/datafile/DataFileTestSupport.h"

namespace {

long killAt = 0;
long calls = 0;
bool counting = false;

void CountCall()
{
    if (counting && ++calls == killAt) ::raise(SIGKILL);
}

}  // namespace

extern "C" {

int open(const char* path, int flags, ...)
{
    mode_t mode = 0;
    if ((flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE) {
        va_list arguments;
        va_start(arguments, flags);
        mode = va_arg(arguments, mode_t);
        va_end(arguments);
    }
    CountCall();
    return static_cast<int>(::syscall(SYS_openat, AT_FDCWD, path, flags, mode));
}

ssize_t write(int fd, const void* bytes, size_t size)
{
    CountCall();
    return ::syscall(SYS_write, fd, bytes, size);
}

int fsync(int fd)
{
    CountCall();
    return static_cast<int>(::syscall(SYS_fsync, fd));
}

int fchmod(int fd, mode_t mode) noexcept
{
    CountCall();
    return static_cast<int>(::syscall(SYS_fchmod, fd, mode));
}

int fchown(int fd, uid_t owner, gid_t group) noexcept
{
    CountCall();
    return static_cast<int>(::syscall(SYS_fchown, fd, owner, group));
}

int close(int fd)
{
    CountCall();
    return static_cast<int>(::syscall(SYS_close, fd));
}

int rename(const char* from, const char* to) noexcept
{
    CountCall();
    return static_cast<int>(::syscall(SYS_renameat, AT_FDCWD, from, AT_FDCWD, to));
}

int unlink(const char* path) noexcept
{
    CountCall();
    return static_cast<int>(::syscall(SYS_unlinkat, AT_FDCWD, path, 0));
}

}  // extern "C"

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: datafile_save_loop FILE N\n");
        return 2;
    }
    ::alarm(60);  // never outlives a test that failed to wait for it
    killAt = std::atol(argv[2]);
    const DataFileContent second = datafile_test::SampleContent(2, 200);
    const DataFileContent first = datafile_test::SampleContent(1, 150);
    counting = true;
    const bool saved = SaveDataFile(argv[1], second) && SaveDataFile(argv[1], first);
    counting = false;
    return saved ? 0 : 1;
}
