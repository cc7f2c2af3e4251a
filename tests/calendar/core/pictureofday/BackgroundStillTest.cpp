// The still that the desktop background gets for a date.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "calendar/core/allocations/AllocationList.h"
#include "calendar/core/media/StillCollection.h"
#include "calendar/core/pictureofday/BackgroundStill.h"
#include "platform/base/CRuntimeRandom.h"
#include "tests/calendar/core/media/MediaTestSupport.h"

using media_test::Date;
using media_test::TempFolder;

namespace {

// 5 March 2000 as a day and March 2000 as a month (00:00 UTC seconds; tests run with TZ=UTC).
const std::string kDayStill = "^Day^^^2952214400^0";
// The 0 before the first time marks a month, as the 2 in kDayStill marks a day; the times are 1
// and 31 March.
const std::string kMonthStill = "^Month^^^0951868800-954460800^0";

// Members are built in the order declared, so choice_ comes last, after all it is given. It exists
// before any Scan and still has to see what each Scan loads.
class BackgroundStillTest : public ::testing::Test {
protected:
    void Scan(const std::vector<std::string>& names)
    {
        // Replaces the media but leaves choice_ alone, so the still it remembers outlives a Scan.
        folder_.Reset();
        for (const std::string& name : names) folder_.AddFile(name);
        stills_.ScanStills();
        // Starts from an empty list, so that no allocation of an earlier Scan is left.
        allocations_ = AllocationList();
        allocations_.MergeStillAllocations(stills_);
    }

    TempFolder folder_{"background-stills"};
    StillCollection stills_{folder_.Slashed()};
    AllocationList allocations_;
    CRuntimeRandom random_{11};
    BackgroundStillChoice choice_{stills_, allocations_, random_};
};

TEST_F(BackgroundStillTest, TheAllocationWinsOverWhatTheWindowShows)
{
    Scan({kDayStill, kMonthStill, "^Free^^^3^0"});
    struct Case {
        CalendarDateTime date;
        std::optional<std::string> shown;
        std::string expected;
    };
    // 5 March lies in the month too, and the day wins; on 6 March only the month is left. The last
    // row hands in a still allocated to another day, and it is taken as it is.
    const Case cases[] = {
        {Date(2000, 3, 5), std::nullopt, kDayStill},
        {Date(2000, 3, 5), "^Free^^^3^0", kDayStill},
        {Date(2000, 3, 6), "^Free^^^3^0", kMonthStill},
        // Without an allocation the desktop shows what the window shows for the day.
        {Date(2000, 4, 1), "^Free^^^3^0", "^Free^^^3^0"},
        {Date(2000, 4, 1), kDayStill, kDayStill},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date.Day());
        EXPECT_EQ(choice_.ForDate(c.date, c.shown), c.expected);
        EXPECT_EQ(choice_.Previous(), c.expected);
    }
    // Allocated looks at the date's allocation alone, so 1 April gives nothing even after a still
    // was chosen for it.
    EXPECT_EQ(choice_.Allocated(Date(2000, 3, 5)), kDayStill);
    EXPECT_EQ(choice_.Allocated(Date(2000, 4, 1)), std::nullopt);
}

TEST_F(BackgroundStillTest, ADrawnStillIsNeverTheOneTheDesktopHadBefore)
{
    // Two stills is the tightest case: after S1 only S0 can come, so the draws must alternate.
    for (int count : {2, 3, 5}) {
        SCOPED_TRACE(count);
        std::vector<std::string> names;
        for (int i = 0; i < count; ++i) names.push_back("^S" + std::to_string(i) + "^^^3^0");
        Scan(names);
        // Whoever chose it: the window's command too.
        choice_.Remember("^S1^^^3^0");
        std::set<std::string> seen;
        std::string previous = "^S1^^^3^0";
        for (int draw = 0; draw < 40; ++draw) {
            const std::optional<std::string> still = choice_.ForDate(Date(2000, 4, 1));
            ASSERT_TRUE(still.has_value());
            EXPECT_NE(*still, previous) << "draw " << draw;
            previous = *still;
            seen.insert(*still);
        }
        // Avoiding the previous still must not shut out another: each one turns up within the 40
        // draws.
        EXPECT_EQ(seen.size(), static_cast<std::size_t>(count));
    }
}

TEST_F(BackgroundStillTest, OneStillIsTakenAgainAndNoStillsGiveNothing)
{
    // With a single still the rule against repeats gives way, and the same name comes for both
    // dates.
    Scan({"^Only^^^3^0"});
    EXPECT_EQ(choice_.ForDate(Date(2000, 4, 1)), "^Only^^^3^0");
    EXPECT_EQ(choice_.ForDate(Date(2000, 4, 2)), "^Only^^^3^0");
    Scan({});
    EXPECT_EQ(choice_.ForDate(Date(2000, 4, 3)), std::nullopt);
    // An empty draw does not clear the remembered still, though the collection no longer holds it.
    EXPECT_EQ(choice_.Previous(), "^Only^^^3^0");
}

}  // namespace
