#include "platform/base/FreeSpace.h"

#include <sys/statvfs.h>

std::optional<std::uint64_t> FreeBytesAt(const std::string& folder)
{
    if (const auto& seam = FreeSpaceSeam::Override()) return seam(folder);
    struct statvfs info {};
    if (statvfs(folder.c_str(), &info) != 0) return std::nullopt;
    return static_cast<std::uint64_t>(info.f_bavail) * info.f_frsize;
}

std::optional<FileSystemRoom> FileSystemRoomAt(const std::string& folder)
{
    if (const auto& seam = FileSystemRoomSeam::Override()) return seam(folder);
    struct statvfs info {};
    if (statvfs(folder.c_str(), &info) != 0) return std::nullopt;
    FileSystemRoom room;
    room.freeBytes = static_cast<std::uint64_t>(info.f_bavail) * info.f_frsize;
    // The fragment size is what an allocation is counted in; some file systems leave it 0.
    room.blockBytes = info.f_frsize > 0 ? info.f_frsize : info.f_bsize > 0 ? info.f_bsize : 1;
    // A file system without an inode table reports no files at all.
    if (info.f_files > 0) room.freeFiles = static_cast<std::uint64_t>(info.f_favail);
    return room;
}
