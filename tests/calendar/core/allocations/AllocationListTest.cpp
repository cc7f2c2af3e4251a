/*
 * Checks the list that ties periods to pictures: finding an entry by date and kind, choosing the
 * picture for a date, merging the periods carried by file names, and removing entries. Most tests
 * scan a temporary folder of empty files, merge it into a list and look at the order, titles and
 * states that result. Order matters throughout, since both lookup and merge settle on the first
 * entry that fits. Dates are compared with their time of day, so an hour can decide whether a day
 * belongs to a period.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "calendar/core/media/StillCollection.h"
#include "calendar/core/allocations/AllocationList.h"
#include "tests/calendar/core/datafile/DataFileTestSupport.h"

namespace {

using Status = CalendarDateTime::Status;
constexpr AllocationKind kMonth = AllocationKind::Month, kUserDefined = AllocationKind::UserDefined,
                         kDay = AllocationKind::Day, kNone = AllocationKind::None;
using enum AllocationState;

CalendarDateTime March(int day, int hour = 0) { return CalendarDateTime::FromParts(2000, 3, day, hour); }

// The state defaults to FromPicture, so tests name it only where it affects the merge.
AllocationEntry Entry(AllocationKind kind, CalendarDateTime begin, CalendarDateTime end,
                      std::string title, AllocationState state = FromPicture)
{
    return {begin, end, kind, std::move(title), state};
}

// A Stills folder holding empty files with the given names, scanned (tests run with TZ=UTC).
class Stills {
public:
    explicit Stills(const std::vector<std::string>& names) : collection_(folder_.Path() + "/")
    {
        for (const auto& name : names) std::ofstream(folder_.File(name));
        collection_.ScanStills();
    }
    const StillCollection& Collection() const { return collection_; }

private:
    // Declared before collection_, which is built from this folder's path.
    datafile_test::TempFolder folder_;
    StillCollection collection_;
};

// March 2000 as a month, 5 March as a day; seconds at 00:00 UTC.
const std::string kMarch = "^0951868800-954460800^";
// The digit after the first ^ is the kind, 0 for a month and 2 for a day. Both strings end in ^,
// so a test completes a name by adding the locked digit.
const std::string kFifth = "^2952214400^";

}  // namespace

// A match needs begin <= date <= end and the same kind. Of two equal months the earlier entry
// wins.
TEST(AllocationList, FindAllocationTakesTheFirstMatchOfTheKind)
{
    AllocationList list;
    list.Append(Entry(kMonth, March(1), March(31), "first month"));
    list.Append(Entry(kMonth, March(1), March(31), "second month"));
    list.Append(Entry(kDay, March(5), March(5), "fifth"));
    // Begins on the 20th and ends on the 10th, so no date fits. It stands before "period" on
    // purpose: if its ends were swapped or ignored, it would be found first for the 10th, 15th and
    // 20th.
    list.Append(Entry(kUserDefined, March(20), March(10), "backwards"));
    list.Append(Entry(kUserDefined, March(10), March(20), "period"));

    struct Case {
        CalendarDateTime date;
        AllocationKind kind;
        const char* title;  // nullptr: nothing found
    } const cases[] = {
        {March(10), kMonth, "first month"},
        {March(31), kMonth, "first month"},
        {CalendarDateTime::FromParts(2000, 4, 1), kMonth, nullptr},
        {March(5), kDay, "fifth"},
        {March(4), kDay, nullptr},
        {March(6), kDay, nullptr},
        {March(15), kUserDefined, "period"},  // the backwards entry never matches
        {March(10), kUserDefined, "period"},
        {March(20), kUserDefined, "period"},
        {March(21), kUserDefined, nullptr},
        {March(5), kNone, nullptr},
    };
    for (const Case& c : cases) {
        // as_const selects the read-only overload; the editing one is used after the loop.
        const AllocationEntry* found = std::as_const(list).FindAllocation(c.date, c.kind);
        if (c.title == nullptr) {
            EXPECT_EQ(found, nullptr) << c.date.Value() << " kind " << static_cast<int>(c.kind);
        } else {
            ASSERT_NE(found, nullptr) << c.date.Value() << " kind " << static_cast<int>(c.kind);
            EXPECT_EQ(found->title, c.title);
        }
    }
    // The editing form reaches the entry itself.
    list.FindAllocation(March(5), kDay)->title = "changed";
    EXPECT_EQ(list.At(2).title, "changed");
}

// Day is tried first, then user-defined, then month, whatever the order in the list. The first
// kind with an entry for the date settles the matter: if its title has no picture, the result is
// empty and no lower kind is tried.
TEST(AllocationList, PictureForDateByKindPriority)
{
    // Entry and picture are joined by title alone. Tulip's name holds kind digit 9 and no period,
    // yet the picture is found for a user-defined entry.
    const Stills stills({"a^Spring^^" + kMarch + "0", "b^Daisy^^" + kFifth + "0", "c^Tulip^^^9^0"});
    struct Case {
        const char* what;
        std::vector<AllocationEntry> entries;
        CalendarDateTime date;
        std::string expected;
    } const cases[] = {
        {"day before an earlier month",
         {Entry(kMonth, March(1), March(31), "Spring"), Entry(kDay, March(5), March(5), "Daisy")},
         March(5), "b^Daisy^^" + kFifth + "0"},
        {"the month on another day",
         {Entry(kMonth, March(1), March(31), "Spring"), Entry(kDay, March(5), March(5), "Daisy")},
         March(6), "a^Spring^^" + kMarch + "0"},
        {"user-defined before month",
         {Entry(kMonth, March(1), March(31), "Spring"),
          Entry(kUserDefined, March(4), March(8), "Tulip")},
         March(6), "c^Tulip^^^9^0"},
        {"a day whose title has no picture hides the month",
         {Entry(kMonth, March(1), March(31), "Spring"), Entry(kDay, March(5), March(5), "Gone")},
         March(5), ""},
        {"kind none never matches",
         {Entry(kNone, March(1), March(31), "Spring")}, March(5), ""},
        {"no entry", {}, March(5), ""},
    };
    for (const Case& c : cases) {
        AllocationList list;
        for (const auto& entry : c.entries) list.Append(entry);
        EXPECT_EQ(list.GetPictureForDate(c.date, stills.Collection()), c.expected) << c.what;
    }
}

// The begin is 951868800 + 3600, so 1 March at 00:00 lies before it and finds no picture. The end
// is inclusive, so 31 March at 00:00 still finds one.
TEST(AllocationList, PeriodBeginningAtOneOClockMissesItsFirstDay)
{
    // Begin 1 March 2000 01:00, end 31 March 00:00.
    const Stills stills({"^Late^^^0951872400-954460800^0"});
    AllocationList list;
    list.MergeStillAllocations(stills.Collection());
    ASSERT_EQ(list.Count(), 1u);
    EXPECT_EQ(list.At(0).begin, March(1, 1));
    EXPECT_EQ(list.GetPictureForDate(March(1), stills.Collection()), "");
    EXPECT_EQ(list.GetPictureForDate(March(2), stills.Collection()), stills.Collection().At(0).fileName);
    EXPECT_EQ(list.GetPictureForDate(March(31), stills.Collection()), stills.Collection().At(0).fileName);
}

// Five pictures give four entries: "Second" repeats the month of "First" and is dropped, while the
// same period under kind 1 counts as another entry. The name without a period gets an entry that
// begins on 1 January 1970.
TEST(AllocationList, MergeAddsOneEntryPerPeriodAndKind)
{
    const Stills stills({"a^First^^" + kMarch + "0", "b^Second^^" + kMarch + "0",
                         "c^Other kind^^^1951868800-954460800^0", "d^Two^^" + kFifth + "2",
                         "e^Nothing^^^3^0"});
    AllocationList list;
    list.MergeStillAllocations(stills.Collection());
    ASSERT_EQ(list.Count(), 4u);
    EXPECT_EQ(list.At(0).title, "First");  // the first of the two unlocked pictures
    EXPECT_EQ(list.At(0).state, FromPicture);
    EXPECT_EQ(list.At(1).kind, kUserDefined);
    EXPECT_EQ(list.At(2).title, "Two");
    EXPECT_EQ(list.At(2).state, FromPicture);  // only the digit 1 locks
    EXPECT_EQ(list.At(3).kind, kNone);
    EXPECT_EQ(list.At(3).begin, CalendarDateTime::FromParts(1970, 1, 1));
    // Even on its own begin date an entry of kind none yields no picture.
    EXPECT_EQ(list.GetPictureForDate(CalendarDateTime::FromParts(1970, 1, 1), stills.Collection()),
              "");

    // A second merge finds every period already there.
    list.MergeStillAllocations(stills.Collection());
    EXPECT_EQ(list.Count(), 4u);
}

// Only a locked picture may replace an existing entry, even one chosen by hand, and it does so in
// place without adding another.
TEST(AllocationList, LockedPictureTakesOverItsPeriodUnlockedNever)
{
    const Stills unlocked({"^Picture^^" + kMarch + "0"});
    const Stills locked({"^Locked picture^^" + kMarch + "1"});
    AllocationList list;
    list.Append(Entry(kMonth, March(1), March(31), "Chosen by hand", Reassigned));
    // Has the same period and kind as the first entry. It must stay untouched, because the locked
    // picture takes over only the first match.
    list.Append(Entry(kMonth, March(1), March(31), "Later", Added));

    // The unlocked picture is merged first, while the entry is still Reassigned; after the locked
    // merge this would no longer show that a choice made by hand is kept.
    list.MergeStillAllocations(unlocked.Collection());
    EXPECT_EQ(list.Count(), 2u);
    EXPECT_EQ(list.At(0).title, "Chosen by hand");
    EXPECT_EQ(list.At(0).state, Reassigned);

    list.MergeStillAllocations(locked.Collection());
    EXPECT_EQ(list.Count(), 2u);
    EXPECT_EQ(list.At(0).title, "Locked picture");
    EXPECT_EQ(list.At(0).state, Locked);
    EXPECT_EQ(list.At(1).title, "Later");
}

// The rule also holds within one merge: the unlocked picture adds the entry, and the locked one
// that follows takes it over, so one entry remains instead of two.
TEST(AllocationList, LockedPictureTakesOverAnEntryTheSameMergeAdded)
{
    // Names are scanned in byte order, so "^A" comes before "^B".
    const Stills stills({"^A unlocked^^" + kMarch + "0", "^B locked^^" + kMarch + "1"});
    AllocationList list;
    list.MergeStillAllocations(stills.Collection());
    ASSERT_EQ(list.Count(), 1u);
    EXPECT_EQ(list.At(0).title, "B locked");
    EXPECT_EQ(list.At(0).state, Locked);
}

TEST(AllocationList, MergeComparesDateStatusAsWellAsValue)
{
    const Stills stills({"^March^^" + kMarch + "1"});
    AllocationList list;
    // Has the same number as 1 March but another status. If only values were compared, the locked
    // picture would take over this entry and the count would stay at 1.
    CalendarDateTime invalidBegin(March(1).Value(), Status::Invalid);
    list.Append(Entry(kMonth, invalidBegin, March(31), "Invalid begin", Added));
    list.MergeStillAllocations(stills.Collection());
    ASSERT_EQ(list.Count(), 2u);
    EXPECT_EQ(list.At(0).title, "Invalid begin");
    EXPECT_EQ(list.At(1).title, "March");
    EXPECT_EQ(list.At(1).state, Locked);
}

TEST(AllocationList, RemoveAtKeepsTheOrder)
{
    AllocationList list;
    for (const char* title : {"a", "b", "c"}) list.Append(Entry(kDay, March(1), March(1), title));
    list.RemoveAt(1);
    std::vector<std::string> titles;
    for (const auto& entry : list) titles.push_back(entry.title);
    EXPECT_EQ(titles, (std::vector<std::string>{"a", "c"}));
    // Two entries are left, so index 2 is one past the last and must throw.
    EXPECT_THROW(list.RemoveAt(2), std::out_of_range);
}
