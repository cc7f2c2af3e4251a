#pragma once

// The room left for an ordinary user on the file system that holds a folder. Tests set it
// through the seams to try what happens on a full disk.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/base/Seam.h"

struct FreeSpaceTag;
using FreeSpaceSeam = Seam<FreeSpaceTag, std::optional<std::uint64_t>(const std::string&)>;

// Bytes available to an unprivileged user, or nothing when the folder cannot be examined.
std::optional<std::uint64_t> FreeBytesAt(const std::string& folder);

// What new files may still take: bytes, the block that every file's size is rounded up to, and
// the files (inodes) left. File systems that make inodes as they go (btrfs, say) report none.
struct FileSystemRoom {
    std::uint64_t freeBytes = 0;
    std::uint64_t blockBytes = 1;
    std::optional<std::uint64_t> freeFiles;  // nothing: no fixed number of inodes
};

struct FileSystemRoomTag;
using FileSystemRoomSeam =
    Seam<FileSystemRoomTag, std::optional<FileSystemRoom>(const std::string&)>;

// The room for an unprivileged user, or nothing when the folder cannot be examined.
std::optional<FileSystemRoom> FileSystemRoomAt(const std::string& folder);
