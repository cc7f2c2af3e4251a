#include "calendar/ui/fetch/StillFileWriter.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "calendar/core/media/StillName.h"
#include "platform/base/FileDescriptor.h"
#include "platform/base/FileRename.h"
#include "platform/base/FileSync.h"

namespace {

std::string SystemReason(int error) { return std::generic_category().message(error); }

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
        path = folder + ".fetching-" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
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
    const bool written = WriteAll(fd.Get(), bytes) && SyncFile(fd.Get()) && fd.Close();
    int error = errno;
    if (written) {
        if (const std::error_code renamed = RenameWithoutReplacing(hidden, stillsFolder + name)) {
            error = renamed.value();
        } else {
            return {};
        }
    }
    ::unlink(hidden.c_str());
    return "cannot write the picture into " + stillsFolder + ": " + SystemReason(error);
}
