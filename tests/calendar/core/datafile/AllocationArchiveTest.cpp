/*
 * Checks how a list of allocations is written to the data file's byte form and read back. Lists
 * are written through an ArchiveWriter and its bytes handed to an ArchiveReader, which moves
 * forward through them, so successive reads must follow the order of the writes.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "calendar/core/datafile/AllocationArchive.h"
#include "calendar/core/datafile/Archive.h"
#include "calendar/core/allocations/AllocationList.h"

namespace {

constexpr AllocationKind kDay = AllocationKind::Day;

CalendarDateTime March(int day) { return CalendarDateTime::FromParts(2000, 3, day); }

AllocationEntry Entry(AllocationKind kind, CalendarDateTime begin, CalendarDateTime end,
                      std::string title, AllocationState state = AllocationState::FromPicture)
{
    return {begin, end, kind, std::move(title), state};
}

}  // namespace

TEST(AllocationArchive, RoundTripAndNegativeCount)
{
    AllocationList list;
    list.Append(Entry(kDay, March(5), March(5), "Daisy \xD0\x96", AllocationState::Added));
    // Kinds and states that no writer of the program makes are kept as they are.
    list.Append(Entry(static_cast<AllocationKind>(7), CalendarDateTime::Null(),
                      CalendarDateTime::Invalid(), "", static_cast<AllocationState>(4)));
    ArchiveWriter writer;
    WriteAllocations(writer, list);
    // Stands where a second list would give its count. The 42 behind it shows whether reading that
    // list takes exactly these four bytes.
    writer.WriteInt32(-9);
    writer.WriteInt32(42);

    ArchiveReader reader(writer.Bytes());
    AllocationList read;
    ReadAllocations(reader, read);
    ASSERT_EQ(read.Count(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(read.At(i).begin, list.At(i).begin);
        EXPECT_EQ(read.At(i).end, list.At(i).end);
        EXPECT_EQ(read.At(i).kind, list.At(i).kind);
        EXPECT_EQ(read.At(i).title, list.At(i).title);
        EXPECT_EQ(read.At(i).state, list.At(i).state);
    }
    AllocationList none;
    // A negative count must read as an empty list, not as a huge unsigned number of entries.
    ReadAllocations(reader, none);
    EXPECT_EQ(none.Count(), 0u);
    EXPECT_EQ(reader.ReadInt32(), 42);
}

// Entries are added to the list one by one as they are completed. The exception therefore leaves
// the whole ones in place, and the entry that was cut short is not added.
TEST(AllocationArchive, EntriesReadBeforeAnErrorStay)
{
    AllocationList list;
    list.Append(Entry(kDay, March(5), March(5), "whole"));
    list.Append(Entry(kDay, March(6), March(6), "cut"));
    ArchiveWriter writer;
    WriteAllocations(writer, list);
    // Dropping the last two bytes damages only the second entry; the first remains complete.
    const std::string bytes = writer.Bytes().substr(0, writer.Bytes().size() - 2);
    ArchiveReader reader(bytes);
    AllocationList read;
    EXPECT_THROW(ReadAllocations(reader, read), ArchiveEndOfFile);
    ASSERT_EQ(read.Count(), 1u);
    EXPECT_EQ(read.At(0).title, "whole");
}
