#include "platform/base/RegularFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/base/FileDescriptor.h"

namespace {

constexpr std::size_t kReadBlock = 65536;

// The open file and its status, or none with `error` saying why (ENOENT when nothing has the
// name).
FileDescriptor OpenRegular(const std::string& path, struct stat& info, int& error)
{
    // O_NONBLOCK keeps the open of a FIFO without a writer from waiting for one.
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!fd.IsOpen()) {
        error = errno;
        return fd;
    }
    const int flags = ::fcntl(fd.Get(), F_GETFL);
    if (::fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode) || flags < 0 ||
        ::fcntl(fd.Get(), F_SETFL, flags & ~O_NONBLOCK) != 0) {
        error = EINVAL;
        fd.Reset();
    }
    return fd;
}

}  // namespace

int OpenRegularFile(const std::string& path)
{
    struct stat info {};
    int error = 0;
    return OpenRegular(path, info, error).Release();
}

RegularFileRead ReadRegularFile(const std::string& path, std::string& bytes)
{
    bytes.clear();
    struct stat info {};
    int error = 0;
    const FileDescriptor fd = OpenRegular(path, info, error);
    if (!fd.IsOpen()) return error == ENOENT ? RegularFileRead::Missing : RegularFileRead::Failed;
    // Read straight into place, one byte more than announced so that the end shows at once; a
    // file that grows meanwhile is read on in further blocks.
    bytes.resize(static_cast<std::size_t>(info.st_size) + 1);
    std::size_t filled = 0;
    for (;;) {
        if (filled == bytes.size()) bytes.resize(bytes.size() + kReadBlock);
        const ssize_t got = ::read(fd.Get(), bytes.data() + filled, bytes.size() - filled);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            bytes.clear();
            return RegularFileRead::Failed;
        }
        filled += static_cast<std::size_t>(got);
    }
    bytes.resize(filled);
    return RegularFileRead::Read;
}

std::optional<std::string> ReadRegularFile(const std::string& path)
{
    std::string bytes;
    if (ReadRegularFile(path, bytes) != RegularFileRead::Read) return std::nullopt;
    return bytes;
}
