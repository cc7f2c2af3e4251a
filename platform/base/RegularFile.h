#pragma once

// Opening a file that must be a regular file (or a link to one): the open never blocks, so a
// FIFO, a device or a folder under a file's name fails at once instead of hanging the caller.

#include <optional>
#include <string>

// A descriptor open for reading (blocking reads, close-on-exec), or -1 when the path is missing,
// unreadable or not a regular file. The caller closes it.
int OpenRegularFile(const std::string& path);

// The whole content of a regular file; nothing when OpenRegularFile refuses it or a read fails.
std::optional<std::string> ReadRegularFile(const std::string& path);
