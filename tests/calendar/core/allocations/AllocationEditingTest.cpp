/*
 * Checks how allocations are made, reassigned and cleared, and which titles a month's cells draw.
 * The clearing tests work on real files in a temporary folder: names are scanned, merged into an
 * AllocationList, and an entry is cleared, after which the disk, the scanned collection and the
 * list must agree. A restart is imitated by rescanning the folder and merging it into a copy of
 * the list. ClearAllocation returns an empty optional unless the rename fails, so EXPECT_FALSE on
 * it means no failure.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "calendar/core/media/StillCollection.h"
#include "calendar/core/allocations/AllocationEditing.h"
#include "calendar/core/allocations/MonthThumbnails.h"
#include "tests/calendar/core/datafile/DataFileTestSupport.h"

namespace {

constexpr AllocationKind kMonth = AllocationKind::Month;
constexpr AllocationKind kUserDefined = AllocationKind::UserDefined;
constexpr AllocationKind kDay = AllocationKind::Day;
using enum AllocationState;

CalendarDateTime Date(int year, int month, int day, int hour = 0)
{
    return CalendarDateTime::FromParts(year, month, day, hour);
}

// A Stills folder of empty files; tests run with TZ=UTC.
class StillsFolder {
public:
    explicit StillsFolder(const std::vector<std::string>& names)
    {
        for (const auto& name : names) Add(name);
        Rescan();
    }
    // The temporary stream creates the file and closes it in the same statement. The collection
    // learns of the file only at the next Rescan.
    void Add(const std::string& name) const { std::ofstream(folder_.File(name)); }
    void Rescan() { stills_.ScanStills(); }
    bool Has(const std::string& name) const { return std::filesystem::exists(folder_.File(name)); }
    std::string Listing() const { return folder_.Listing(); }
    StillCollection& Stills() { return stills_; }

private:
    // Must stay declared before stills_, whose initializer takes this folder's path; members are
    // built in order of declaration.
    datafile_test::TempFolder folder_;
    StillCollection stills_{folder_.Path() + "/"};
};

// 5 March 2000 as a day and March 2000 as a month, in seconds at 00:00 UTC.
const std::string kFifth = "952214400";
// The end is the start of the last day, not of the next month: 951868800 + 30 * 86400 = 954460800,
// which is 31 March 00:00.
const std::string kMarch = "951868800-954460800";

}  // namespace

// Only the month mode widens the given date, to the first and last day of its month; February 2000
// must end on the 29th because it is a leap year. The other two modes begin and end on the date
// itself.
TEST(AllocationEditing, NewAllocationsCoverTheModesPeriod)
{
    struct Case {
        AllocationKind mode;
        CalendarDateTime date, begin, end;
    } const cases[] = {
        {AllocationKind::Month, Date(2000, 2, 15), Date(2000, 2, 1), Date(2000, 2, 29)},
        {AllocationKind::Month, Date(2001, 12, 10), Date(2001, 12, 1), Date(2001, 12, 31)},
        {AllocationKind::UserDefined, Date(2001, 12, 10), Date(2001, 12, 10), Date(2001, 12, 10)},
        {AllocationKind::Day, Date(2000, 2, 29), Date(2000, 2, 29), Date(2000, 2, 29)},
    };
    for (const Case& c : cases) {
        const AllocationEntry entry = NewAllocation(c.mode, c.date, "Sun");
        EXPECT_EQ(entry.begin, c.begin);
        EXPECT_EQ(entry.end, c.end);
        EXPECT_EQ(entry.kind, c.mode);
        EXPECT_EQ(entry.title, "Sun");
        EXPECT_EQ(entry.state, Added);
    }
}

// The days are passed as 20 and then 5, as when a selection is made backwards, and must come out
// in order.
TEST(AllocationEditing, RangeRunsFromTheEarlierDayToTheLater)
{
    const AllocationEntry entry = RangeAllocation(2001, 3, 20, 5, "Sun");
    EXPECT_EQ(entry.begin, Date(2001, 3, 5));
    EXPECT_EQ(entry.end, Date(2001, 3, 20));
    EXPECT_EQ(entry.kind, kUserDefined);
    EXPECT_EQ(entry.state, Added);
}

// A picture's own entry turns into Reassigned, while one that was Added stays Added, so its origin
// is not lost. State value 2 is refused just like Locked: title and state both stay as they were.
TEST(AllocationEditing, ReassignLeavesLockedEntriesAlone)
{
    struct Case {
        AllocationState state;
        bool changed;
        AllocationState stateAfter;
    } const cases[] = {
        {FromPicture, true, Reassigned},
        {Reassigned, true, Reassigned},
        {Added, true, Added},
        {Locked, false, Locked},
        {AllocationState{2}, false, AllocationState{2}},
    };
    for (const Case& c : cases) {
        AllocationEntry entry{Date(2000, 3, 5), Date(2000, 3, 5), kDay, "Sun", c.state};
        EXPECT_EQ(ReassignAllocation(entry, "Moon"), c.changed) << static_cast<int>(c.state);
        EXPECT_EQ(entry.title, c.changed ? "Moon" : "Sun");
        EXPECT_EQ(entry.state, c.stateAfter);
    }
}

// The kind field becomes "3"; the prefix, a byte that is not UTF-8 (é as Windows-1252), the
// locked digit, the timer section and the extension stay byte for byte.
TEST(AllocationEditing, ClearingAPicturesAllocationRenamesItsFileByteForByte)
{
    // The literal is split after \xE9 because a hex escape takes in every hex digit that follows,
    // and the b of "b.htm" is one. In the cleared name the kind digit 2 becomes 3 and the seconds
    // after it go.
    const std::string name = "07 x^Sun^Boats\xE2 early^a\xE9" "b.htm^2" + kFifth + "^0^90-5-0-1.jpg";
    const std::string cleared = "07 x^Sun^Boats\xE2 early^a\xE9" "b.htm^3^0^90-5-0-1.jpg";
    StillsFolder folder({name, "^Sunset^^^3^0"});
    AllocationList list;
    list.MergeStillAllocations(folder.Stills());
    // Makes sure that index 0 is the entry to be cleared below.
    ASSERT_EQ(list.At(0).title, "Sun");

    EXPECT_FALSE(ClearAllocation(list, 0, folder.Stills()));

    EXPECT_FALSE(folder.Has(name));
    EXPECT_TRUE(folder.Has(cleared));
    // There is no Rescan before this lookup: clearing must itself update the collection's record
    // with the new name and kind, or later lookups by title would lead to a file that is gone.
    const StillRecord* record = folder.Stills().FindStillByName(cleared);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->kind, AllocationKind::None);
    EXPECT_EQ(folder.Stills().FindStillNameByTitle("Sun"), cleared);
    ASSERT_EQ(list.Count(), 1u);
    // A picture of kind none gets an entry too, and its title begins with "Sun"; it must survive
    // the removal of its neighbour.
    EXPECT_EQ(list.At(0).title, "Sunset");
}

// Two pictures share a title: clearing the 6th renames the 6th's file only, so the 5th keeps its
// allocation and the 6th's does not come back at the next start.
TEST(AllocationEditing, ClearingRenamesThePictureThatCarriesThePeriodAmongEqualTitles)
{
    // The names differ only in their seconds, 952214400 + 86400 = 952300800, so the title alone
    // cannot tell which file to rename.
    const std::string fifth = "^Sun^^^2" + kFifth + "^0";
    const std::string sixth = "^Sun^^^2952300800^0";  // 6 March 2000
    StillsFolder folder({fifth, sixth});
    AllocationList list;
    list.MergeStillAllocations(folder.Stills());
    const AllocationEntry* entry = list.FindAllocation(Date(2000, 3, 6), kDay);
    ASSERT_NE(entry, nullptr);

    // ClearAllocation takes an index, so the found pointer is turned into one by its distance from
    // the first entry. This relies on the entries lying next to each other in memory.
    EXPECT_FALSE(ClearAllocation(list, static_cast<std::size_t>(entry - &list.At(0)),
                                 folder.Stills()));

    EXPECT_TRUE(folder.Has(fifth));
    EXPECT_FALSE(folder.Has(sixth));
    EXPECT_TRUE(folder.Has("^Sun^^^3^0"));
    folder.Rescan();
    // The copy stands for the entries a data file would bring back. Had the 6th's file kept its
    // old name, this merge would add the entry again.
    AllocationList restarted = list;
    restarted.MergeStillAllocations(folder.Stills());
    EXPECT_NE(restarted.FindAllocation(Date(2000, 3, 5), kDay), nullptr);
    EXPECT_EQ(restarted.FindAllocation(Date(2000, 3, 6), kDay), nullptr);
}

TEST(AllocationEditing, ClearingWithoutAFileToRenameOnlyRemovesTheEntry)
{
    // The first picture matches the title and period of the first case, yet it must keep its name,
    // because an entry in state Added did not come from a file. "^Short^^0" has too few fields to
    // hold a kind.
    StillsFolder folder({"^Sun^^^2" + kFifth + "^0", "^Short^^0"});
    const std::string before = folder.Listing();
    struct Case {
        const char* what;
        AllocationEntry entry;
    } const cases[] = {
        {"made in the window", {Date(2000, 3, 5), Date(2000, 3, 5), kDay, "Sun", Added}},
        {"no picture has the title", {Date(2000, 3, 5), Date(2000, 3, 5), kDay, "Moon", FromPicture}},
        {"a name without a kind field", {Date(2000, 3, 5), Date(2000, 3, 5), kDay, "Short", FromPicture}},
    };
    for (const Case& c : cases) {
        AllocationList list;
        list.Append(c.entry);
        EXPECT_FALSE(ClearAllocation(list, 0, folder.Stills())) << c.what;
        EXPECT_EQ(list.Count(), 0u) << c.what;
        EXPECT_EQ(folder.Listing(), before) << c.what;
    }
}

// A refused clear removes nothing and also reports no failure, so callers cannot tell it from
// success by the return value. Index 1 stays valid in the second round only because the first
// removed nothing.
TEST(AllocationEditing, ALockedAllocationIsNeverCleared)
{
    const std::string name = "^Sun^^^2" + kFifth + "^1";
    StillsFolder folder({name});
    AllocationList list;
    list.Append({Date(2000, 3, 5), Date(2000, 3, 5), kDay, "Sun", Locked});
    list.Append({Date(2000, 3, 6), Date(2000, 3, 6), kUserDefined, "Sun", AllocationState{2}});

    for (std::size_t index : {0u, 1u}) {
        EXPECT_FALSE(ClearAllocation(list, index, folder.Stills()));
    }

    EXPECT_EQ(list.Count(), 2u);
    EXPECT_TRUE(folder.Has(name));
}

// The cleared name is already taken. A plain rename on POSIX would replace that file without an
// error, so the clash has to be noticed and reported as file_exists, with both full paths.
TEST(AllocationEditing, ARenameOntoAnExistingFileFailsAndKeepsEverything)
{
    const std::string name = "^Sun^^^2" + kFifth + "^0";
    StillsFolder folder({name, "^Sun^^^3^0"});
    AllocationList list;
    list.MergeStillAllocations(folder.Stills());
    const std::size_t count = list.Count();

    const std::optional<ClearFailure> failure = ClearAllocation(list, 0, folder.Stills());

    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->reason, std::errc::file_exists);
    EXPECT_EQ(failure->fromPath, folder.Stills().StillsFolder() + name);
    EXPECT_EQ(failure->toPath, folder.Stills().StillsFolder() + "^Sun^^^3^0");
    EXPECT_TRUE(folder.Has(name));
    EXPECT_EQ(list.Count(), count);
    // The scanned record must keep its kind as well, so that the collection still describes the
    // file on disk.
    EXPECT_EQ(folder.Stills().FindStillByName(name)->kind, kDay);
}

// A reassigned allocation is cleared for good: the file it came from is renamed, the picture it
// named since keeps its own allocation, and a restart (data file entries, rescan, merge) brings
// neither back nor loses the other.
TEST(AllocationEditing, ClearingAReassignedAllocationRenamesTheStillItCameFrom)
{
    const std::string origin = "^Sun^^^2" + kFifth + "^0";
    const std::string other = "^Moon^^^0" + kMarch + "^0";
    StillsFolder folder({origin, other});
    AllocationList list;
    list.MergeStillAllocations(folder.Stills());
    AllocationEntry* fifth = list.FindAllocation(Date(2000, 3, 5), kDay);
    // The null check comes first so that a missing entry fails the test instead of being
    // dereferenced. From here on the entry's title is "Moon", while the file that carries its
    // period is still the one titled "Sun".
    ASSERT_TRUE(fifth && ReassignAllocation(*fifth, "Moon"));

    EXPECT_FALSE(ClearAllocation(list, static_cast<std::size_t>(fifth - &list.At(0)),
                                 folder.Stills()));

    EXPECT_TRUE(folder.Has("^Sun^^^3^0"));
    EXPECT_TRUE(folder.Has(other));
    folder.Rescan();
    AllocationList restarted = list;
    restarted.MergeStillAllocations(folder.Stills());
    EXPECT_EQ(restarted.FindAllocation(Date(2000, 3, 5), kDay), nullptr);
    // The "Moon" file covers the whole of March, so the 5th still finds it as a month once its own
    // day entry has gone.
    ASSERT_NE(restarted.FindAllocation(Date(2000, 3, 5), kMonth), nullptr);
    EXPECT_EQ(restarted.FindAllocation(Date(2000, 3, 5), kMonth)->title, "Moon");
}

// Cell numbers start at 0 for the 1st of the month, so 25 January is cell 24. The period runs on
// to 10 February, but February itself draws nothing because the period does not begin there.
TEST(MonthThumbnails, AnAllocationIsDrawnFromItsBeginIntoTheTrailingCells)
{
    AllocationList list;
    list.Append({Date(2001, 1, 25), Date(2001, 2, 10), kUserDefined, "Sun", Added});

    const MonthCellTitles january = TitlesDrawnInMonth(list, 2001, 1);
    for (int cell = 0; cell < kMonthCellCount; ++cell) {
        // 25 to 31 January, then the trailing cells show 1 to 4 February.
        EXPECT_EQ(january[cell].size(), cell >= 24 ? 1u : 0u) << cell;
    }
    for (const auto& titles : TitlesDrawnInMonth(list, 2001, 2)) EXPECT_TRUE(titles.empty());
}

// Titles come in drawing order, the last one on top: month, then period, then day. The entries are
// appended the other way round, which shows that the kind decides and not the place in the list.
TEST(MonthThumbnails, DaysCoverUserDefinedPeriodsCoverMonths)
{
    AllocationList list;
    list.Append({Date(2000, 3, 5), Date(2000, 3, 5), kDay, "day", Added});
    list.Append({Date(2000, 3, 4), Date(2000, 3, 6), kUserDefined, "period", Added});
    list.Append({Date(2000, 3, 1), Date(2000, 3, 31), kMonth, "month", Added});
    list.Append({Date(2000, 3, 6, 1), Date(2000, 3, 6, 1), kDay, "at one o'clock", Added});
    list.Append({Date(2000, 2, 28), Date(2000, 3, 8), kDay, "begins in February", Added});

    const MonthCellTitles cells = TitlesDrawnInMonth(list, 2000, 3);
    EXPECT_EQ(cells[3], (std::vector<std::string>{"month", "period"}));
    EXPECT_EQ(cells[4], (std::vector<std::string>{"month", "period", "day"}));
    // Cell 5 is the 6th. The day entry beginning at one o'clock is not drawn there, just as the
    // one begun in February appears in no cell checked here.
    EXPECT_EQ(cells[5], (std::vector<std::string>{"month", "period"}));
    EXPECT_EQ(cells[30], (std::vector<std::string>{"month"}));
    // Cell 31 already shows 1 April, one day past the end of the month entry.
    EXPECT_TRUE(cells[31].empty());
}
