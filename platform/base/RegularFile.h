#pragma once

// Opening a file that must be a regular file (or a link to one): the open never blocks, so a
// FIFO, a device or a folder under a file's name fails at once instead of hanging the caller.

#include <optional>
#include <string>

// A descriptor open for reading (blocking reads, close-on-exec), or -1 when the path is missing,
// unreadable or not a regular file. The caller closes it.
int OpenRegularFile(const std::string& path);

enum class RegularFileRead {
    Read,     // the whole content is in the bytes
    Missing,  // nothing has the name
    Failed,   // something else has it, it may not be read, or a read failed
};

// Reads the whole content of a regular file into `bytes` (emptied first).
RegularFileRead ReadRegularFile(const std::string& path, std::string& bytes);

// The whole content of a regular file; nothing when it is missing or cannot be read.
std::optional<std::string> ReadRegularFile(const std::string& path);
