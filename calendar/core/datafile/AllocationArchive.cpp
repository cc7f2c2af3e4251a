/*
 * Turns the allocation list into the data file's bytes and back. Writing puts down a count and
 * then five fields for each entry; reading takes the fields in that same order, with nothing in
 * the bytes to name them, so the two loops must change together.
 */
#include "calendar/core/datafile/AllocationArchive.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>

#include "calendar/core/datafile/Archive.h"
#include "calendar/core/allocations/AllocationList.h"

void WriteAllocations(ArchiveWriter& archive, const AllocationList& list)
{
    // The count is stored as a signed 32-bit number; this is checked before anything is written,
    // so a longer list cannot wrap to a negative count.
    if (list.Count() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        throw ArchiveFormatError("too many allocation entries for the data file");
    }
    archive.WriteInt32(static_cast<std::int32_t>(list.Count()));
    for (const AllocationEntry& entry : list) {
        archive.WriteDate(entry.begin);
        archive.WriteDate(entry.end);
        archive.WriteInt32(static_cast<std::int32_t>(entry.kind));
        archive.WriteString(entry.title);
        archive.WriteInt32(static_cast<std::int32_t>(entry.state));
    }
}

void ReadAllocations(ArchiveReader& archive, AllocationList& list)
{
    const std::int32_t count = archive.ReadInt32();
    // Room only for as many entries as the rest of the file can hold: a damaged count must not
    // claim memory, and reading stops at the end of the file anyway.
    constexpr std::size_t kSmallestEntry = 12 + 12 + 4 + 1 + 4;
    if (count > 0) {
        // With 330 bytes left and 33 bytes as the least an entry takes, a count of a million
        // reserves room for ten more entries.
        list.Reserve(list.Count() + std::min(static_cast<std::size_t>(count),
                                             archive.Remaining() / kSmallestEntry));
    }
    for (std::int32_t i = 0; i < count; ++i) {
        AllocationEntry entry;
        entry.begin = archive.ReadDate();
        entry.end = archive.ReadDate();
        entry.kind = static_cast<AllocationKind>(archive.ReadInt32());
        entry.title = archive.ReadString();
        entry.state = static_cast<AllocationState>(archive.ReadInt32());
        list.Append(std::move(entry));
    }
}
