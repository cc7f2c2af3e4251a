#include "platform/base/FileSync.h"

#include <unistd.h>

bool SyncFile(int fd)
{
    if (const auto& seam = FileSyncSeam::Override()) return seam(fd);
    return ::fsync(fd) == 0;
}
