// The calendar's data shared by its windows: the Options window made only when the user opens
// it, and a change to the stills or the allocations, wherever it comes from, reaching every
// window that shows them. Another program's new still is found at the day's roll-over (the
// clock and the day timer in the test's hands) and when the Options window opens.

#include <QComboBox>

#include "calendar/ui/options/COptionsDialog.h"
#include "resources/ResourceIds.h"
#include "tests/calendar/ui/mainwindow/CalendarWindowFixture.h"

using namespace calendar_test;

namespace {

class CalendarDataChangesTest : public CalendarWindowTest {
protected:
    // The colour in the middle of the main window's picture.
    QColor PictureColour()
    {
        const QImage shot = Window().grab().toImage();
        return shot.pixelColor(Control(CalendarIds::kPictureFrame)->geometry().center());
    }
};

bool IsRed(const QColor& colour) { return colour.red() > 200 && colour.blue() < 60; }

QStringList BoxTitles(COptionsDialog& options)
{
    const auto* box = FindControl<QComboBox>(options, CalendarIds::kPictureBox);
    QStringList titles;
    for (int i = 0; i < box->count(); ++i) titles << box->itemText(i);
    return titles;
}

TEST_F(CalendarDataChangesTest, TheOptionsWindowIsMadeWhenFirstOpenedAndKeptForTheNext)
{
    folder_.AddStill(UnallocatedStillName("Field"), Qt::blue);
    StartAt(2000, 3, 5);
    EXPECT_EQ(Window().findChild<COptionsDialog*>(), nullptr);

    OpenOptions();
    COptionsDialog* first = Window().findChild<COptionsDialog*>();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    first->reject();
    OpenOptions();

    EXPECT_EQ(Window().findChildren<COptionsDialog*>().size(), 1);
    EXPECT_EQ(Window().findChild<COptionsDialog*>(), first);
    EXPECT_TRUE(first->isVisible());
    first->reject();
}

// A still that another program puts into Media/Stills while the calendar runs, allocated to the
// next day: at midnight it is in the Options window that stayed open over the day's end, and
// the main window's grid shows it for its day.
TEST_F(CalendarDataChangesTest, AStillAddedByHandReachesTheGridAndTheOptionsWindowAtTheRollOver)
{
    folder_.AddStill(UnallocatedStillName("Field"), Qt::blue);
    StartAt(2000, 3, 5, 23, 59);
    OpenOptions();
    COptionsDialog& options = Options();
    const std::string harbour = DayStillName("Harbour", 2000, 3, 6);
    folder_.AddStill(harbour, Qt::red);
    FireWindowTimer(CalendarIds::kDayTimer);
    ASSERT_EQ(BoxTitles(options), QStringList({"Field"}));

    SetClock(2000, 3, 6, 0, 0, 4);
    FireWindowTimer(CalendarIds::kDayTimer);

    EXPECT_EQ(BoxTitles(options), QStringList({"Field", "Harbour"}));
    // The compact grid puts the 1st in cell 0; the window stays on the 5th.
    EXPECT_EQ(options.CellTitles()[6 - 1], std::vector<std::string>({"Harbour"}));
    EXPECT_EQ(options.CurrentDate(), CalendarDateTime::FromParts(2000, 3, 5));
    options.reject();
    ChooseDay(6);
    EXPECT_EQ(Window().PictureOfDay().CurrentStill(), harbour);
    EXPECT_TRUE(IsRed(PictureColour()));
}

// Without the Options window in front, the main window follows at once: the date it shows gets
// the still allocated to it, and a timed picture gets its timer.
TEST_F(CalendarDataChangesTest, TheMainWindowShowsAStillAddedByHandForItsDateAtTheRollOver)
{
    folder_.AddStill(UnallocatedStillName("Field"), Qt::blue);
    StartAt(2000, 3, 5, 23, 59);
    ChooseDay(6);
    ASSERT_EQ(Window().PictureOfDay().CurrentStill(), UnallocatedStillName("Field"));
    const std::string harbour = DayStillName("Harbour", 2000, 3, 6);
    const std::string timed = "7^Lighthouse^^^3^0^90-5-0-1";  // after 90 s, for 5 min
    folder_.AddStill(harbour, Qt::red);
    folder_.AddStill(timed, Qt::green);
    ASSERT_FALSE(Window().Timers().IsRunning(1));

    SetClock(2000, 3, 6, 0, 0, 4);
    FireWindowTimer(CalendarIds::kDayTimer);

    EXPECT_EQ(Window().PictureOfDay().CurrentStill(), harbour);
    EXPECT_TRUE(IsRed(PictureColour()));
    EXPECT_TRUE(Window().Timers().IsRunning(1));
    EXPECT_EQ(Window().Timers().Interval(1), 90000);
}

// The Options window looks at the Stills folder when it opens: a still added meanwhile is
// offered, its allocation of today selected, and the main window shows it.
TEST_F(CalendarDataChangesTest, OpeningOptionsTakesInAStillAddedByHand)
{
    folder_.AddStill(UnallocatedStillName("Field"), Qt::blue);
    StartAt(2000, 3, 5);
    const std::string harbour = DayStillName("Harbour", 2000, 3, 5);
    folder_.AddStill(harbour, Qt::red);

    OpenOptions();

    COptionsDialog& options = Options();
    EXPECT_EQ(BoxTitles(options), QStringList({"Field", "Harbour"}));
    EXPECT_EQ(options.SelectedTitle(), "Harbour");
    EXPECT_EQ(options.AllocateLabelBitmap(), CalendarIds::kClearLabelBitmap);
    options.reject();
    EXPECT_EQ(Window().PictureOfDay().CurrentStill(), harbour);
    EXPECT_TRUE(IsRed(PictureColour()));
}

}  // namespace
