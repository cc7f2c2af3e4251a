/*
 * Fills temporary folders with hand-made file names, scans them and checks the records and timers
 * that come out of those names. A scan reads title, info, link, kind, dates, lock and timing from
 * fields parted by "^", then starts one timer for each timed still. RecordingTimerHost stands in
 * for the real timers and notes each start and stop, so that their order can be compared. Timer
 * entries point into the collection's own records, and a new scan replaces both.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "calendar/media/StillCollection.h"
#include "tests/media/MediaTestSupport.h"

using media_test::Date;
using media_test::TempFolder;

namespace {

// Keeps the calls in order: "+id:interval" for a start, "-id" for a stop.
class RecordingTimerHost : public TimerHost {
public:
    void StartTimer(int id, int intervalMs) override
    {
        calls.push_back("+" + std::to_string(id) + ":" + std::to_string(intervalMs));
    }
    void StopTimer(int id) override { calls.push_back("-" + std::to_string(id)); }
    // Hands over the calls so far and empties the list, so the next check sees only what came
    // after.
    std::vector<std::string> TakeCalls() { return std::exchange(calls, {}); }

    std::vector<std::string> calls;
};

std::vector<std::string> FileNames(const StillCollection& stills)
{
    std::vector<std::string> names;
    for (const StillRecord& record : stills) names.push_back(record.fileName);
    return names;
}

// Builds an unlocked name of kind 3 whose last field begins with the delay before the first
// showing and the display time, both in seconds. TimedName("P", 60) gives "^P^^^3^0^60-10-0-0",
// which the tests see as a 60000 ms timer and a displayTimeMs of 10000.
std::string TimedName(const std::string& title, int seconds)
{
    return "^" + title + "^^^3^0^" + std::to_string(seconds) + "-10-0-0";
}

}  // namespace

TEST(StillCollection, KeepsOnlyNamesWithASeparatorThatDoNotBeginWithADot)
{
    TempFolder folder("qualify");
    // This name has no separator and the next has one but begins with a dot, so both are left out.
    folder.AddFile("readme.txt");
    folder.AddFile(".^hidden");
    folder.AddFile("^A^B^C^0951868800-954460800^0");
    folder.AddFolder("^Folder^^^3^0");   // a folder with a qualifying name counts as well
    folder.AddFile("^Caf\xE9^^^3^1");    // a Windows-1252 name on disk
    StillCollection stills(folder.Slashed());
    RecordingTimerHost timers;
    stills.ScanStills(timers);

    // The records come in the byte order of their names (A, C, F), not in the order the files were
    // added.
    EXPECT_EQ(FileNames(stills), (std::vector<std::string>{"^A^B^C^0951868800-954460800^0",
                                                          "^Caf\xE9^^^3^1", "^Folder^^^3^0"}));
    const StillRecord& first = stills.At(0);
    EXPECT_EQ(first.title, "A");
    EXPECT_EQ(first.info, "B");
    EXPECT_EQ(first.link, "C");
    // The field "0951868800-954460800" is split after its first digit: 0 is the kind, and the rest
    // is two times in seconds, which in UTC are midnight on 1 and on 31 March 2000.
    EXPECT_EQ(first.kind, 0);
    EXPECT_EQ(first.begin, Date(2000, 3, 1));
    EXPECT_EQ(first.end, Date(2000, 3, 31));
    EXPECT_EQ(first.locked, 0);
    // The byte 0xE9 becomes a slash in the title, a character no file name can hold, while
    // fileName keeps the byte as it is on disk.
    EXPECT_EQ(stills.At(1).title, "Caf/");
    EXPECT_EQ(stills.At(1).locked, 1);
    EXPECT_EQ(stills.TimerCount(), 0);
    EXPECT_TRUE(timers.calls.empty());
    EXPECT_EQ(stills.StillsFolder(), folder.Slashed());
}

TEST(StillCollection, OrdersTimersByFirstDelayAndKeepsTheFoundOrderForEqualDelays)
{
    TempFolder folder("timers");
    folder.AddFile(TimedName("P", 60));   // found first
    folder.AddFile(TimedName("Q", 30));
    folder.AddFile("^Plain^^^3^0");
    folder.AddFile(TimedName("R", 30));
    StillCollection stills(folder.Slashed());
    RecordingTimerHost timers;
    stills.ScanStills(timers);

    // Ids are given out from 1 after sorting by delay, so Q and R at 30 s come before P at 60 s
    // although P was found first. Q stays ahead of R because the sort keeps equal delays in their
    // found order.
    EXPECT_EQ(timers.calls, (std::vector<std::string>{"+1:30000", "+2:30000", "+3:60000"}));
    ASSERT_EQ(stills.TimerCount(), 3);
    const char* expectedTitles[] = {"Q", "R", "P"};
    for (int id = 1; id <= 3; ++id) {
        const TimerEntry* entry = stills.TimerEntryFor(id);
        ASSERT_NE(entry, nullptr);
        ASSERT_NE(entry->record, nullptr);
        EXPECT_EQ(entry->record->title, expectedTitles[id - 1]);
        EXPECT_EQ(entry->displayTimeMs, 10000);
        EXPECT_EQ(entry->showing, 0);
        // The entry refers to the record of the list itself.
        EXPECT_EQ(entry->record, stills.FindStillByName(entry->record->fileName));
    }
    // Valid ids run from 1 to TimerCount(), here 3; anything outside gives null, not a
    // neighbouring entry.
    EXPECT_EQ(stills.TimerEntryFor(0), nullptr);
    EXPECT_EQ(stills.TimerEntryFor(4), nullptr);
    EXPECT_EQ(stills.TimerEntryFor(-1), nullptr);
}

TEST(StillCollection, RescanStopsTheOldTimersBeforeStartingTheNewOnes)
{
    TempFolder folder("rescan");
    for (const char* title : {"A", "B", "C", "D", "E"}) folder.AddFile(TimedName(title, 5));
    StillCollection stills(folder.Slashed());
    RecordingTimerHost timers;
    stills.ScanStills(timers);
    ASSERT_EQ(stills.TimerCount(), 5);
    // Drops the five starts of the first scan, so the next comparison begins with the stops.
    timers.TakeCalls();

    folder.Reset();
    for (const char* title : {"X", "Y", "Z"}) folder.AddFile(TimedName(title, 7));
    stills.ScanStills(timers);
    // All five old ids are stopped although only three new timers follow. Stopping by the new
    // count would leave 4 and 5 running, and starting first would let the stops end the new timers
    // with the same ids.
    EXPECT_EQ(timers.TakeCalls(), (std::vector<std::string>{"-1", "-2", "-3", "-4", "-5",
                                                             "+1:7000", "+2:7000", "+3:7000"}));
    EXPECT_EQ(stills.Count(), 3u);
    EXPECT_EQ(stills.TimerEntryFor(3)->record->title, "Z");

    folder.Reset();
    folder.AddFile("^Untimed^^^3^0");
    stills.ScanStills(timers);
    // A scan that finds no timed still must still stop the timers of the scan before.
    EXPECT_EQ(timers.TakeCalls(), (std::vector<std::string>{"-1", "-2", "-3"}));
    EXPECT_EQ(stills.TimerCount(), 0);
    EXPECT_EQ(stills.TimerEntryFor(1), nullptr);
    EXPECT_EQ(stills.Count(), 1u);
}

TEST(StillCollection, MissingFolderGivesAnEmptyCollection)
{
    // A folder that is not there is treated like an empty one: no error, no records and no timer
    // calls.
    StillCollection stills("/nonexistent/dovrin/Media/Stills/");
    RecordingTimerHost timers;
    stills.ScanStills(timers);
    EXPECT_EQ(stills.Count(), 0u);
    EXPECT_EQ(stills.TimerCount(), 0);
    EXPECT_TRUE(timers.calls.empty());
    EXPECT_EQ(stills.begin(), stills.end());
}

TEST(StillCollection, LooksUpByExactNameAndTitleFirstFoundWins)
{
    TempFolder folder("lookup");
    // Text before the first separator belongs to the file name but not to the title, so this still
    // and the next share the title "Shared".
    folder.AddFile("a^Shared^first^^0951868800^0");
    folder.AddFile("b^Shared^second^^0951868800^0");
    folder.AddFile("c^Other^^^2951868800^1");
    StillCollection stills(folder.Slashed());
    RecordingTimerHost timers;
    stills.ScanStills(timers);

    EXPECT_EQ(stills.FindStillNameByTitle("Shared"), "a^Shared^first^^0951868800^0");
    EXPECT_EQ(stills.FindStillNameByTitle("shared"), "");  // case counts
    EXPECT_EQ(stills.FindStillNameByTitle(""), "");
    const StillRecord* other = stills.FindStillByName("c^Other^^^2951868800^1");
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->title, "Other");
    // Only the first letter differs in case, which is enough for the name not to match.
    EXPECT_EQ(stills.FindStillByName("C^Other^^^2951868800^1"), nullptr);
}

TEST(StillCollection, MarkStillUnallocatedRenamesTheFirstMatchOnly)
{
    TempFolder folder("mark");
    folder.AddFile("^A^i^l^0951868800-954460800^1");
    StillCollection stills(folder.Slashed());
    RecordingTimerHost timers;
    stills.ScanStills(timers);

    // An old name that no record has leaves the collection as it was.
    stills.MarkStillUnallocated("^nobody^^^0^0", "^x^^^3^0");
    EXPECT_EQ(stills.At(0).fileName, "^A^i^l^0951868800-954460800^1");
    EXPECT_EQ(stills.At(0).kind, 0);

    stills.MarkStillUnallocated("^A^i^l^0951868800-954460800^1", "^A^i^l^3^1");
    const StillRecord& record = stills.At(0);
    EXPECT_EQ(record.fileName, "^A^i^l^3^1");
    EXPECT_EQ(record.kind, 3);
    // Everything else stays as it was read.
    EXPECT_EQ(record.title, "A");
    // The new name holds no dates any more, yet the record keeps those read from the old one: name
    // and kind are changed in place and the new name is not decoded afresh.
    EXPECT_EQ(record.begin, Date(2000, 3, 1));
    EXPECT_EQ(record.end, Date(2000, 3, 31));
    EXPECT_EQ(record.locked, 1);
}
