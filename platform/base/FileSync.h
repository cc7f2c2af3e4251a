#pragma once

// Getting a written file onto the disk before it is named, so that a power cut cannot leave a
// file under its final name without its bytes. Tests see each sync through the seam.

#include <string>

#include "platform/base/Seam.h"

struct FileSyncTag;
using FileSyncSeam = Seam<FileSyncTag, bool(int fd)>;

// Writes what was written to the open file `fd` onto the disk (fsync). False when that fails,
// with errno telling why.
bool SyncFile(int fd);

// Writes the folder's entries onto the disk, so that a file just renamed into it keeps its new
// name after a power cut. False when the folder cannot be opened or synced.
bool SyncFolder(const std::string& folder);
