#pragma once

// Getting written files onto the disk before they are named, so that a power cut cannot leave a
// file under its final name without its bytes. Tests see each sync through the seam.

#include "platform/base/Seam.h"

struct FileSystemSyncTag;
using FileSystemSyncSeam = Seam<FileSystemSyncTag, bool(int fd)>;

// Writes everything written so far to the file system that holds the open file or folder `fd`
// onto its disk (syncfs: one call for any number of files). False when that fails, with errno
// telling why.
bool SyncFileSystem(int fd);
