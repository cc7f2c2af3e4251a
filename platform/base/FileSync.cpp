#include "platform/base/FileSync.h"

#include <unistd.h>

bool SyncFileSystem(int fd)
{
    if (const auto& seam = FileSystemSyncSeam::Override()) return seam(fd);
    return ::syncfs(fd) == 0;
}
