#pragma once

// What new files really take on a disk, and the room an install may take. Counting data bytes
// alone lets thousands of one-byte pictures fill a disk: every file takes whole blocks, an entry
// in its folder and an inode.

#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/base/FreeSpace.h"

// One new file of `bytes` named with `nameLength` bytes: its data in whole blocks, and its
// entry in the folder.
std::uint64_t DiskBytes(std::uint64_t bytes, std::size_t nameLength, std::uint64_t blockBytes);

// The room an install may take: what the disk had when it began, less the reserves that must
// stay free. The two folders the install makes for itself count from the start. Without a room
// (the disk could not be examined) everything fits.
class RoomBudget {
public:
    RoomBudget(std::optional<FileSystemRoom> room, std::uint64_t bytesReserve,
               std::uint64_t filesReserve);

    std::uint64_t BlockBytes() const { return room_ ? room_->blockBytes : 1; }
    const std::optional<FileSystemRoom>& Room() const { return room_; }

    // True when `files` more files that take `diskBytes` together leave the reserves free.
    bool Fits(std::uint64_t diskBytes, std::uint64_t files) const;
    // The same for one file, by its data and name.
    bool FitsFile(std::uint64_t bytes, std::size_t nameLength) const;
    // Counts a file as written.
    void Take(std::uint64_t bytes, std::size_t nameLength);

    // Files the install makes besides the pictures (its folders).
    static constexpr std::uint64_t kOwnFiles = 2;

private:
    std::optional<FileSystemRoom> room_;
    std::uint64_t bytesReserve_;
    std::uint64_t filesReserve_;
    std::uint64_t usedBytes_ = 0;
    std::uint64_t usedFiles_ = 0;
};
