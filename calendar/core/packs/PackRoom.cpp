/*
 * Keeps the account of disk room for one install. DiskBytes turns a file's size and name length
 * into its cost, Fits weighs that cost against what is used and reserved, and Take books it.
 * Asking changes nothing, so each written file has to be booked with Take or later answers come
 * out too generous.
 */
#include "calendar/core/packs/PackRoom.h"

#include <algorithm>

namespace {

std::uint64_t RoundUp(std::uint64_t bytes, std::uint64_t unit)
{
    // With a unit of 4096, 1 byte becomes 4096 and 0 stays 0.
    return (bytes + unit - 1) / unit * unit;
}

}  // namespace

std::uint64_t DiskBytes(std::uint64_t bytes, std::size_t nameLength, std::uint64_t blockBytes)
{
    // A folder entry: inode number, lengths and type, then the name, aligned to 8 bytes (ext4's
    // layout, and about what others take).
    return RoundUp(bytes, blockBytes) + RoundUp(8 + nameLength + 1, 8);
}

RoomBudget::RoomBudget(std::optional<FileSystemRoom> room, std::uint64_t bytesReserve,
                       std::uint64_t filesReserve)
    : room_(room), bytesReserve_(bytesReserve), filesReserve_(filesReserve)
{
    // RoundUp divides by the block size, so zero must not get through.
    if (room_) room_->blockBytes = std::max<std::uint64_t>(room_->blockBytes, 1);
    usedBytes_ = kOwnFiles * BlockBytes();
    usedFiles_ = kOwnFiles;
}

bool RoomBudget::Fits(std::uint64_t diskBytes, std::uint64_t files) const
{
    if (!room_) return true;
    if (room_->freeFiles && usedFiles_ + files + filesReserve_ > *room_->freeFiles) return false;
    // Adding on the left avoids subtracting the reserve from the free bytes, which would wrap
    // round when the reserve is larger.
    return usedBytes_ + diskBytes + bytesReserve_ <= room_->freeBytes;
}

bool RoomBudget::FitsFile(std::uint64_t bytes, std::size_t nameLength) const
{
    return Fits(DiskBytes(bytes, nameLength, BlockBytes()), 1);
}

void RoomBudget::Take(std::uint64_t bytes, std::size_t nameLength)
{
    usedBytes_ += DiskBytes(bytes, nameLength, BlockBytes());
    ++usedFiles_;
}
