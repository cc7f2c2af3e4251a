/*
 * Syncs files and folders through one function, so a seam sees the folder's descriptor as well as
 * a file's.
 */
#include "platform/base/FileSync.h"

#include <fcntl.h>
#include <unistd.h>

#include "platform/base/FileDescriptor.h"

bool SyncFile(int fd)
{
    if (const auto& seam = FileSyncSeam::Override()) return seam(fd);
    return ::fsync(fd) == 0;
}

bool SyncFolder(const std::string& folder)
{
    const FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return fd.IsOpen() && SyncFile(fd.Get());
}
