/*
 * Checks how the calendar picks its picture and text for a date, and how timed pictures interrupt
 * it. Still names carry the allocation and the timing, so the tests set up their cases by creating
 * files with such names and scanning the folder. A date's allocation comes first, then a random
 * draw that avoids the still shown before. Timed pictures run on numbered timers, and no real time
 * passes: the host only records starts and stops, and a test fires a timer by calling
 * OnPictureTimer. Media must be scanned before the allocations are merged and the timers started.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "calendar/core/media/StillCollection.h"
#include "calendar/core/media/TextCollection.h"
#include "calendar/core/allocations/AllocationEditing.h"
#include "calendar/core/allocations/AllocationList.h"
#include "calendar/core/pictureofday/PictureOfTheDay.h"
#include "platform/base/CRuntimeRandom.h"
#include "tests/calendar/core/media/MediaTestSupport.h"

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
    // Empties the record as it returns it, so the next check sees only the calls made since.
    std::vector<std::string> TakeCalls() { return std::exchange(calls, {}); }

    std::vector<std::string> calls;
};

// 5 March 2000 as a day, March 2000 as a month, 1..10 March as a period (00:00 UTC seconds;
// tests run with TZ=UTC).
const std::string kFifth = "2952214400";
// The digit before the first time is the kind of allocation: 0 for a month, 1 for a period, 2 for
// a day.
const std::string kMarch = "0951868800-954460800";
const std::string kEarlyMarch = "1951868800-952646400";

// The default "3" gives no allocation: Still("Free") is "^Free^^^3^0", a still that is free to be
// drawn for a date.
std::string Still(const std::string& title, const std::string& period = "3")
{
    return "^" + title + "^^^" + period + "^0";
}
// Adds the timing field to an unallocated still: TimedStill("Q", 30) is "^Q^^^3^0^30-5-0-1". The
// delay is in seconds and the display time in minutes, while the timers count milliseconds: 30000
// and 300000.
std::string TimedStill(const std::string& title, int firstDelaySeconds, int displayMinutes = 5)
{
    return Still(title) + "^" + std::to_string(firstDelaySeconds) + "-" +
           std::to_string(displayMinutes) + "-0-1";
}

// Makes an allocation without a file behind it, which a scan of still names could not produce.
AllocationEntry Entry(AllocationKind kind, const CalendarDateTime& begin,
                      const CalendarDateTime& end, std::string title)
{
    return {begin, end, kind, std::move(title), AllocationState::Added};
}

// A program's media for the chooser: stills and texts in folders of their own, an allocation
// list, the generator and the timers.
class PictureOfTheDayTest : public ::testing::Test {
protected:
    // Only creates the files; the collection knows nothing of them until ScanStills runs.
    void AddStills(const std::vector<std::string>& names)
    {
        for (const std::string& name : names) stillsFolder_.AddFile(name);
    }
    // The number is the day of the year that the text belongs to, and it is the whole file name
    // before the ending.
    void AddText(int number, const std::string& text)
    {
        textFolder_.AddFile(std::to_string(number) + ".TXT", text);
    }
    // The start-up: media read as the calendar's data reads them, then the timed pictures
    // started.
    PictureOfTheDay& Start()
    {
        texts_.LoadTexts();
        stills_.ScanStills();
        // Needs the scan before it, as the allocations come from the names just found.
        allocations_.MergeStillAllocations(stills_);
        // Comes after the scan, because the timed pictures are taken from the stills found there.
        chooser_.RestartTimedPictures();
        return chooser_;
    }

    // The order of declaration matters: the collections need the folders' paths, and chooser_ is
    // given everything above it. The chooser is made while the folders are still empty, so it has
    // to read the collections at each call.
    TempFolder stillsFolder_{"potd-stills"};
    TempFolder textFolder_{"potd-text"};
    StillCollection stills_{stillsFolder_.Slashed()};
    TextCollection texts_{textFolder_.Slashed()};
    AllocationList allocations_;
    CRuntimeRandom random_{7};
    RecordingTimerHost timers_;
    PictureOfTheDay chooser_{stills_, allocations_, texts_, random_, timers_};
};

TEST_F(PictureOfTheDayTest, TheAllocationOfTheDateWinsDayBeforePeriodBeforeMonth)
{
    AddStills({Still("Month", kMarch), Still("Period", kEarlyMarch), Still("Day", kFifth),
               Still("Free")});
    // Appended before Start, so the merge has to leave entries that are already in the list.
    allocations_.Append(Entry(AllocationKind::Day, Date(2000, 3, 20), Date(2000, 3, 20), "Gone"));
    Start();
    struct Case {
        CalendarDateTime date;
        std::string expected;  // empty: drawn at random
    };
    // 6 March lies in both the period and the month, and the period wins. It ends on 10 March, so
    // the 11th falls to the month.
    const Case cases[] = {
        {Date(2000, 3, 5), Still("Day", kFifth)},
        {Date(2000, 3, 6), Still("Period", kEarlyMarch)},
        {Date(2000, 3, 11), Still("Month", kMarch)},
        // A day allocation without its picture hides the month: a random still instead.
        {Date(2000, 3, 20), ""},
        {Date(2000, 4, 1), ""},
    };
    for (const Case& c : cases) {
        const DayChoice choice = chooser_.ForDate(c.date);
        ASSERT_TRUE(choice.still.has_value()) << c.date.Day();
        // The flag tells whether the still came from an allocation, not whether the list has an
        // entry: for 20 March it is false despite "Gone".
        EXPECT_EQ(choice.allocated, !c.expected.empty()) << c.date.Day();
        if (!c.expected.empty()) {
            EXPECT_EQ(*choice.still, c.expected) << c.date.Day();
        }
        EXPECT_EQ(chooser_.CurrentStill(), *choice.still);
    }
}

TEST_F(PictureOfTheDayTest, RandomStillsNeverRepeatInARow)
{
    struct Case {
        int stills;
        int draws;
    };
    // With two stills the draws must alternate; the larger sets get more draws so that each still
    // has time to turn up.
    for (const Case& c : {Case{2, 8}, Case{3, 30}, Case{7, 60}}) {
        stillsFolder_.Reset();
        for (int i = 0; i < c.stills; ++i) AddStills({Still("S" + std::to_string(i))});
        // A new chooser for each round has no still shown before. It is made ahead of the scan, so
        // the draws must use the collection as it is when they are made.
        PictureOfTheDay chooser(stills_, allocations_, texts_, random_, timers_);
        stills_.ScanStills();
        std::set<std::string> seen;
        // Empty matches no still's name, so the first draw passes whatever it gives.
        std::string previous;
        for (int draw = 0; draw < c.draws; ++draw) {
            const DayChoice choice = chooser.ForDate(Date(2000, 4, 1));
            ASSERT_TRUE(choice.still.has_value());
            EXPECT_NE(*choice.still, previous) << c.stills << " stills, draw " << draw;
            previous = *choice.still;
            seen.insert(previous);
        }
        EXPECT_EQ(seen.size(), static_cast<std::size_t>(c.stills));
    }
}

TEST_F(PictureOfTheDayTest, RandomPickPassesOverStillsThatFailedToLoad)
{
    const std::vector<std::string> all = {Still("A"), Still("B"), Still("C"), Still("D")};
    struct Case {
        std::vector<std::string> unreadable;
        std::set<std::string> drawn;  // every still the draws showed
    };
    const Case cases[] = {
        {{Still("B"), Still("C")}, {Still("A"), Still("D")}},
        // The one readable still left comes every time.
        {{Still("A"), Still("B"), Still("C")}, {Still("D")}},
        // With none left the draw is as before.
        {all, {all.begin(), all.end()}},
    };
    AddStills(all);
    Start();
    for (const Case& c : cases) {
        // Each row gets its own chooser, so that no still shown in the row before affects its
        // first draw.
        PictureOfTheDay chooser(stills_, allocations_, texts_, random_, timers_);
        for (const std::string& name : c.unreadable) chooser.MarkUnreadable(name);
        std::set<std::string> drawn;
        std::string previous;
        for (int draw = 0; draw < 40; ++draw) {
            // Runs through 1 to 20 April and round again, dates without an allocation, so each
            // choice is a draw.
            const DayChoice choice = chooser.ForDate(Date(2000, 4, 1 + draw % 20));
            ASSERT_TRUE(choice.still.has_value());
            // A sole readable still has to repeat. It comes back at each draw because the
            // collection holds four; a collection of just one still gives no value the second
            // time.
            if (c.drawn.size() > 1) {
                EXPECT_NE(*choice.still, previous) << draw;
            }
            previous = *choice.still;
            drawn.insert(previous);
        }
        EXPECT_EQ(drawn, c.drawn) << c.unreadable.size() << " unreadable";
    }
}

TEST_F(PictureOfTheDayTest, AfterATimedPictureThePictureShownBeforeReturns)
{
    const std::string timed = TimedStill("Timed", 30, 1);
    AddStills({Still("A"), Still("B"), Still("C"), Still("Day", kFifth), timed});
    Start();
    struct Case {
        CalendarDateTime date;
        bool navigateWhileTimed;  // another date is chosen while the timed picture shows
    };
    for (const Case& c : {Case{Date(2000, 4, 1), false}, Case{Date(2000, 3, 5), false},
                          Case{Date(2000, 4, 1), true}}) {
        std::string before = *chooser_.ForDate(c.date).still;
        // The first firing ends the delay and shows the timed picture; the second, below, ends its
        // display.
        ASSERT_EQ(chooser_.OnPictureTimer(1, c.date), timed);
        CalendarDateTime shownDate = c.date;
        if (c.navigateWhileTimed) {
            shownDate = Date(2000, 4, 2);
            // What returns is the still chosen last, so a choice made during the timed picture
            // replaces the one from before it.
            before = *chooser_.ForDate(shownDate).still;
        }
        EXPECT_EQ(chooser_.OnPictureTimer(1, shownDate), before) << c.date.Day();
        EXPECT_EQ(chooser_.CurrentStill(), before);
    }
}

TEST_F(PictureOfTheDayTest, OneStillIsDrawnOnceAndThenKeptAndNoStillShowsNothing)
{
    Start();
    EXPECT_FALSE(chooser_.ForDate(Date(2000, 4, 1)).still.has_value());
    EXPECT_EQ(chooser_.CurrentStill(), "");

    AddStills({Still("Only")});
    // A scan is enough for the chooser to find the new still; it needs no restart.
    stills_.ScanStills();
    EXPECT_EQ(chooser_.ForDate(Date(2000, 4, 1)).still, Still("Only"));
    // No value here means that there is nothing new to show, not that the picture goes:
    // CurrentStill keeps its name.
    EXPECT_FALSE(chooser_.ForDate(Date(2000, 4, 2)).still.has_value());
    EXPECT_EQ(chooser_.CurrentStill(), Still("Only"));
}

TEST_F(PictureOfTheDayTest, TextOfTheDayByDayOfTheYearAndTodayAgain)
{
    AddStills({Still("Day", kFifth), Still("A"), Still("B")});
    // 31 + 29 + 5 = 65, as 2000 is a leap year.
    AddText(65, "Sixty-five\r\n");  // 5 March 2000 is day 65
    AddText(1, "One\r\n");
    Start();

    const DayChoice fifth = chooser_.ForDate(Date(2000, 3, 5));
    EXPECT_EQ(fifth.text.action, TextOfDayChange::Action::Show);
    EXPECT_EQ(fifth.text.text, "Sixty-five\r\n");
    // Day 66 has no text file, so the text shown for the day before has to close.
    EXPECT_EQ(chooser_.ForDate(Date(2000, 3, 6)).text.action, TextOfDayChange::Action::Close);

    // Today again with an allocation: the same still and a text at random.
    const DayChoice again = chooser_.Again(Date(2000, 3, 5));
    EXPECT_EQ(again.still, Still("Day", kFifth));
    EXPECT_TRUE(again.allocated);
    // Only the action is checked, since the draw may give either of the two texts.
    EXPECT_EQ(again.text.action, TextOfDayChange::Action::Show);
    // Without one: another random still, and the text stays.
    const std::string before = *chooser_.ForDate(Date(2000, 4, 1)).still;
    const DayChoice randomAgain = chooser_.Again(Date(2000, 4, 1));
    ASSERT_TRUE(randomAgain.still.has_value());
    EXPECT_NE(*randomAgain.still, before);
    EXPECT_EQ(randomAgain.text.action, TextOfDayChange::Action::Keep);
}

TEST_F(PictureOfTheDayTest, TimedPicturesRunByFirstDelayEqualDelaysInFoundOrder)
{
    // P is added first but waits longest, so it gets the last id. Q and R share 30 seconds and
    // keep the order in which they were found; Plain has no timing and gets no timer.
    AddStills({TimedStill("P", 60), TimedStill("Q", 30), Still("Plain"), TimedStill("R", 30)});
    Start();
    EXPECT_EQ(timers_.TakeCalls(), (std::vector<std::string>{"+1:30000", "+2:30000", "+3:60000"}));
    const TimedPictures& timed = chooser_.Timed();
    ASSERT_EQ(timed.Count(), 3);
    const char* expectedTitles[] = {"Q", "R", "P"};
    // Ids count from 1 and follow the sorted order, hence the index one lower.
    for (int id = 1; id <= 3; ++id) {
        ASSERT_NE(timed.Entry(id), nullptr);
        EXPECT_EQ(timed.Entry(id)->fileName, TimedStill(expectedTitles[id - 1], id == 3 ? 60 : 30));
        // The default 5 minutes: 5 * 60 * 1000.
        EXPECT_EQ(timed.Entry(id)->displayTimeMs, 300000);
        EXPECT_FALSE(timed.Entry(id)->showing);
    }
    // An id outside 1 to 3 gives null rather than a neighbouring entry.
    for (int id : {0, 4, -1}) EXPECT_EQ(timed.Entry(id), nullptr) << id;
}

TEST_F(PictureOfTheDayTest, TimedPictureCycle)
{
    const std::string day = Still("Beach", kFifth);
    const std::string early = TimedStill("Early", 30, 1);
    const std::string late = TimedStill("Late", 90, 5);
    AddStills({day, early, late});
    Start();
    ASSERT_EQ(chooser_.ForDate(Date(2000, 3, 5)).still, day);
    // Drops the starts made by Start, so the first row sees its own calls only.
    timers_.TakeCalls();

    // Each row: the timer that fires, the still then shown (empty: none), the timer calls.
    struct Step {
        int id;
        std::string shown;
        std::vector<std::string> calls;
    };
    // Each timer serves twice. When its delay ends it starts again with the display time, 1 minute
    // for early giving 60000; when that ends it stops and the day's still returns. Only the end of
    // the last picture starts all the delays over.
    const Step steps[] = {
        {1, early, {"+1:60000"}},
        {1, day, {"-1"}},  // not the last timer: the others run on
        {2, late, {"+2:300000"}},
        // The last one has finished: every timer starts its first delay again.
        {2, day, {"-2", "+1:30000", "+2:90000"}},
        {5, "", {}},  // not a timer of the table
    };
    for (const Step& step : steps) {
        const std::optional<std::string> shown = chooser_.OnPictureTimer(step.id, Date(2000, 3, 5));
        EXPECT_EQ(shown.value_or(""), step.shown) << step.id;
        EXPECT_EQ(timers_.TakeCalls(), step.calls) << step.id;
    }
    EXPECT_EQ(chooser_.CurrentStill(), day);
}

TEST_F(PictureOfTheDayTest, ARescanStopsTheOldTimersBeforeStartingTheNewOnes)
{
    // Five timers now and three after the rescan, so ids 4 and 5 must be stopped although no new
    // picture takes them.
    for (const char* title : {"A", "B", "C", "D", "E"}) AddStills({TimedStill(title, 5)});
    Start();
    timers_.TakeCalls();

    stillsFolder_.Reset();
    for (const char* title : {"X", "Y", "Z"}) AddStills({TimedStill(title, 7)});
    stills_.ScanStills();
    chooser_.RestartTimedPictures();
    // The ids are used again, so the stops have to come first: a late "-1" would end the new timer
    // 1.
    EXPECT_EQ(timers_.TakeCalls(), (std::vector<std::string>{"-1", "-2", "-3", "-4", "-5",
                                                              "+1:7000", "+2:7000", "+3:7000"}));
    EXPECT_EQ(chooser_.Timed().Entry(3)->fileName, TimedStill("Z", 7));

    stillsFolder_.Reset();
    AddStills({Still("Untimed")});
    stills_.ScanStills();
    chooser_.RestartTimedPictures();
    // Without timed stills the old timers are still stopped, and nothing starts.
    EXPECT_EQ(timers_.TakeCalls(), (std::vector<std::string>{"-1", "-2", "-3"}));
    EXPECT_EQ(chooser_.Timed().Count(), 0);
}

TEST_F(PictureOfTheDayTest, StillToRestoreIsTheAllocationElseTheStillShownBefore)
{
    AddStills({Still("Day", kFifth), Still("Free")});
    Start();
    // Nothing has been shown yet and the date has no allocation, so there is nothing to restore.
    EXPECT_FALSE(chooser_.StillToRestore(Date(2000, 4, 1)).has_value());
    // An allocation is found without an earlier ForDate for its date.
    EXPECT_EQ(chooser_.StillToRestore(Date(2000, 3, 5)), Still("Day", kFifth));
    const std::string shown = *chooser_.ForDate(Date(2000, 4, 1)).still;
    EXPECT_EQ(chooser_.StillToRestore(Date(2000, 4, 1)), shown);
}

// Clearing the date's allocation in the Options window renames the still it showed: what is
// restored is a still the collection holds, never the old name.
TEST_F(PictureOfTheDayTest, AfterTheDatesAllocationIsClearedTheRestoredStillExists)
{
    AddStills({Still("Day", kFifth)});
    Start();
    ASSERT_EQ(chooser_.ForDate(Date(2000, 3, 5)).still, Still("Day", kFifth));
    // Index 0 is the day's allocation, the only entry the merge could make from this one still.
    ASSERT_FALSE(ClearAllocation(allocations_, 0, stills_));

    // The title stays and the period falls back to "3", so the file is now "^Day^^^3^0".
    EXPECT_EQ(chooser_.StillToRestore(Date(2000, 3, 5)), Still("Day"));
    // The still on show must take the new name too, though nothing was drawn since the rename.
    EXPECT_EQ(chooser_.CurrentStill(), Still("Day"));
}

}  // namespace
