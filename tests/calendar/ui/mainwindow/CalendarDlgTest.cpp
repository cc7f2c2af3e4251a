/*
 * Runs the real main window on a test folder with the clock fixed to a chosen day, and checks
 * dates, pictures, texts, timers and the data file by what the window shows and writes. A test
 * puts its stills, texts or data file in the folder before StartOn, because they are loaded while
 * the application object and the window are built. Input then arrives as cell clicks, spin
 * signals, button clicks or fired timers, and message boxes are answered by code instead of a
 * user. Destroying the window can write the data file, which several tests use to read the result
 * back.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTreeView>
#include <QWindow>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "calendar/ui/app/CCalendarApp.h"
#include "calendar/ui/mainwindow/CCalendarDlg.h"
#include "calendar/ui/options/COptionsDialog.h"
#include "calendar/ui/controls/HandControls.h"
#include "calendar/core/media/StillName.h"
#include "platform/base/Clock.h"
#include "platform/ui/Beep.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ShellOpen.h"
#include "resources/ResourceIds.h"
#include "tests/calendar/core/datafile/DataFileTestSupport.h"
#include "tests/calendar/ui/mainwindow/CalendarTestFolder.h"
#include "tests/calendar/ui/sidepanel/EntryDialogAnswers.h"
#include "tests/support/core/ScopedClockOverride.h"
#include "tests/support/ui/ScopedBeepCounter.h"
#include "tests/support/ui/ScopedMessageBoxResponder.h"
#include "tests/support/ui/ScopedShellRecorder.h"
#include "tests/support/ui/WindowProbes.h"

using namespace calendar_test;

namespace {

CalendarDateTime Day(int year, int month, int day)
{
    return CalendarDateTime::FromParts(year, month, day);
}

// Builds an allocation as if it had just been added. The aggregate takes its fields in the order
// begin, end, kind, title, state, which differs from the order of the parameters here.
AllocationEntry Entry(AllocationKind kind, CalendarDateTime begin, CalendarDateTime end,
                      const std::string& title)
{
    return {begin, end, kind, title, AllocationState::Added};
}

// Holds one window at a time together with the fakes around it. A test may call StartOn again to
// restart the calendar on another day: the folder and the recorders live on, so counts and files
// carry over from one start to the next.
class CalendarDlgTest : public ::testing::Test {
protected:
    // The tests compare English month names such as "March", so the locale must not depend on the
    // machine.
    void SetUp() override { CCalendarApp::SetEnglishLocale(); }

    // Starts the window at noon of the given day.
    void StartOn(int year, int month, int day, QStringList arguments = {"dovrin"})
    {
        window_.reset();  // it borrows the application object
        // The clock is set before the application and the window are made, so both start on the
        // chosen day. emplace ends the previous override before it makes the new one, so overrides
        // do not nest over repeated starts.
        clock_.emplace(SecondsFromLocal(year, month, day, 12).value());
        app_ = std::make_unique<CCalendarApp>(folder_.Folders());
        // Must come before the window is made: its start state depends on arguments such as -min.
        app_->ReadCommandLine(arguments);
        window_ = std::make_unique<CCalendarDlg>(*app_);
    }

    CCalendarDlg& Window() { return *window_; }
    std::string StillShown() const { return window_->PictureOfDay().CurrentStill(); }
    // The cast is unchecked, so the id must belong to a line edit that exists in the window.
    QString FieldText(int id) const
    {
        return static_cast<QLineEdit*>(FindControl(*window_, id))->text();
    }
    // Tests emit lineUp or lineDown on the returned control themselves, which runs the window's
    // handler with no mouse or key event. The cast is unchecked here too.
    CHandScrollBar* Spin(int id) const { return static_cast<CHandScrollBar*>(FindControl(*window_, id)); }
    // Today, as a click without Ctrl.
    void ClickToday() const
    {
        static_cast<QAbstractButton*>(FindControl(*window_, CalendarIds::kTodayButton))->click();
    }
    // The timed pictures' timer runs out now.
    void FirePictureTimer() const { FireTimer(*window_, "timer 1"); }

    // A press and release of the left button in day cell `index` (0..34) of the grid.
    void ClickCell(int index)
    {
        // The 1st of the month is cell 0, so day d is cell d - 1, and cells past the month's end
        // are grey days of the next one. DayCellRect is in the window's coordinates, hence the
        // subtraction of the grid's position to get a point local to the grid.
        auto& grid = *window_->findChild<CCalendarGrid*>();
        const QPointF local = grid.DayCellRect(index).center() - grid.pos();
        const QPointF global = grid.mapToGlobal(local);
        QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        // The buttons argument is the state after the event, so it is empty for the release while
        // the press still lists the left button.
        QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        // sendEvent delivers at once, so the date has already changed when ClickCell returns and
        // no event loop has to run.
        QApplication::sendEvent(&grid, &press);
        QApplication::sendEvent(&grid, &release);
    }

    // Members are destroyed from last to first: the window goes before the application it borrows,
    // and the message box responder and the folder are still there if closing the window saves or
    // reports something.
    CalendarTestFolder folder_;
    ScopedMessageBoxResponder boxes_;
    ScopedShellRecorder shell_;
    ScopedBeepCounter beeps_;
    std::optional<ScopedClockOverride> clock_;
    std::unique_ptr<CCalendarApp> app_;
    std::unique_ptr<CCalendarDlg> window_;
};

TEST_F(CalendarDlgTest, StartsOnTodayWithTitleFieldsAndDayTimer)
{
    StartOn(2000, 3, 5);
    EXPECT_EQ(Window().windowTitle(), QStringLiteral(" March 5, 2000"));
    EXPECT_EQ(FieldText(CalendarIds::kMonthField), QStringLiteral("March"));
    EXPECT_EQ(FieldText(CalendarIds::kYearField), QStringLiteral("2000"));
    // Timer 0 is the day timer; timer 1 belongs to the timed pictures and is tested further down.
    // Intervals are in milliseconds.
    EXPECT_TRUE(Window().Timers().IsRunning(0));
    EXPECT_EQ(Window().Timers().Interval(0), 5000);
    EXPECT_EQ(Window().size(), QSize(351, 470));
    EXPECT_FALSE(Window().isMinimized());
}

// The side panel's controls exist from the start, but the window is too narrow to show them. A
// left edge at or beyond the window's width means that no part of the control is visible.
TEST_F(CalendarDlgTest, SidePanelControlsLieOutsideTheNarrowWindow)
{
    StartOn(2000, 3, 5);
    for (int id : {CalendarIds::kPictureTextFrame, CalendarIds::kPictureTitle,
                   CalendarIds::kPictureLink, CalendarIds::kPhoneList, CalendarIds::kNotesList}) {
        ASSERT_NE(FindControl(Window(), id), nullptr) << id;
        EXPECT_GE(FindControl(Window(), id)->geometry().left(), Window().width()) << id;
    }
}

TEST_F(CalendarDlgTest, DataFileIsReadBeforeTheStillsAreMerged)
{
    // The data file already holds the March period with the title "Data"; an unlocked still
    // carrying the same period must not take it over.
    const std::string dataStill = UnallocatedStillName("Data");
    const std::string namedStill = MonthStillName("Named", 2000, 3);
    folder_.AddStill(dataStill, Qt::red);
    folder_.AddStill(namedStill, Qt::blue);
    // The period is decoded from the still's own name, so the entry in the data file covers
    // exactly the period that the merge finds for that still. Only then do the two really compete.
    const StillNameFields period = DecodeStillName(namedStill);
    DataFileContent content;
    content.allocations.Append(Entry(AllocationKind::Month, period.begin, period.end, "Data"));
    folder_.WriteDataFile(content);

    StartOn(2000, 3, 5);
    // If the stills were merged first, "Named" would hold March before the data file's entry was
    // read.
    EXPECT_EQ(StillShown(), dataStill);
}

TEST_F(CalendarDlgTest, StillsAreScannedAndMergedAndTextsLoadedBeforeTodayIsShown)
{
    const std::string dayStill = DayStillName("Harbour", 2000, 3, 5);
    folder_.AddStill(UnallocatedStillName("Other"), Qt::green);
    folder_.AddStill(dayStill, Qt::red);
    // The text file's name is the day of the year in three digits: 31 + 29 + 5 = 65, with the leap
    // day counted.
    folder_.AddText("065.TXT", "Day sixty-five\r\n");  // 5 March 2000 is day 65

    StartOn(2000, 3, 5);
    EXPECT_EQ(StillShown(), dayStill);
    // An assertion rather than an expectation, as the text compared next means nothing unless the
    // popup is open.
    ASSERT_TRUE(Window().TextPopup().IsOpen());
    EXPECT_EQ(Window().TextPopup().Text(), QStringLiteral("Day sixty-five\r\n"));
    const auto* title = static_cast<QLabel*>(FindControl(Window(), CalendarIds::kPictureTitle));
    EXPECT_EQ(title->text(), QStringLiteral("Harbour"));
}

TEST_F(CalendarDlgTest, PictureLinkKeepsItsLineWideEnoughForTheLink)
{
    folder_.AddStill(UnallocatedStillName("Only"), Qt::green);
    StartOn(2000, 3, 5);
    const auto* link = static_cast<QLabel*>(FindControl(Window(), CalendarIds::kPictureLink));
    ASSERT_EQ(link->text(), QStringLiteral("www.example.org"));
    // Measured with the label's own font, so the check holds whatever font the machine supplies.
    EXPECT_GE(link->width(), link->fontMetrics().horizontalAdvance(link->text()));
    EXPECT_GE(link->height(), link->fontMetrics().height());
}

TEST_F(CalendarDlgTest, TelephoneBookColumnsFitTheirList)
{
    StartOn(2000, 3, 5);
    auto* list = static_cast<QTreeView*>(FindControl(Window(), CalendarIds::kPhoneList));
    // The frame takes its width on both sides, so only the list's width less two frames is free
    // for columns. Wider columns would need sideways scrolling.
    EXPECT_LE(list->columnWidth(0) + list->columnWidth(1), list->width() - 2 * list->frameWidth());
}

TEST_F(CalendarDlgTest, MonthUpFromThe31stTakesTheLastDayOfFebruary)
{
    struct Case {
        int year;
        int expectedDay;
        const char* title;
    };
    // The three years cover the Gregorian leap rule: 2000 is divisible by 400 and has a 29
    // February, 2001 is an ordinary year, and 1900 is divisible by 100 but not by 400, so its
    // February ends on the 28th.
    for (const Case& c : {Case{2000, 29, " February 29, 2000"}, Case{2001, 28, " February 28, 2001"},
                          Case{1900, 28, " February 28, 1900"}}) {
        StartOn(c.year, 1, 31);
        emit Spin(CalendarIds::kMonthSpin)->lineUp();
        EXPECT_EQ(Window().DisplayedDate(), Day(c.year, 2, c.expectedDay)) << c.year;
        EXPECT_EQ(Window().windowTitle(), QString::fromLatin1(c.title));
        EXPECT_EQ(FieldText(CalendarIds::kMonthField), QStringLiteral("February"));
    }
}

TEST_F(CalendarDlgTest, YearSpinStepsTheYear)
{
    StartOn(2000, 2, 29);
    emit Spin(CalendarIds::kYearSpin)->lineUp();
    EXPECT_EQ(Window().DisplayedDate(), Day(2001, 2, 28));
    EXPECT_EQ(FieldText(CalendarIds::kYearField), QStringLiteral("2001"));
    // The day cut from 29 to 28 by the year step is not remembered: going back to January gives
    // the 28th, although January has a 29th.
    emit Spin(CalendarIds::kMonthSpin)->lineDown();
    EXPECT_EQ(Window().DisplayedDate(), Day(2001, 1, 28));
}

TEST_F(CalendarDlgTest, TheYears1900And2100AreTheLimits)
{
    struct Case {
        CalendarDateTime start;
        int spin;
        bool up;
        bool beeps;
        CalendarDateTime expected;
    };
    // The first four rows would leave the shown years, so they must beep and keep the date. The
    // last two cross a year's end but stay inside: December 2099 steps to January 2100, and
    // January 1901 to December 1900.
    const Case cases[] = {
        {Day(2100, 12, 15), CalendarIds::kMonthSpin, true, true, Day(2100, 12, 15)},
        {Day(1900, 1, 15), CalendarIds::kMonthSpin, false, true, Day(1900, 1, 15)},
        {Day(2100, 6, 15), CalendarIds::kYearSpin, true, true, Day(2100, 6, 15)},
        {Day(1900, 6, 15), CalendarIds::kYearSpin, false, true, Day(1900, 6, 15)},
        {Day(2099, 12, 15), CalendarIds::kMonthSpin, true, false, Day(2100, 1, 15)},
        {Day(1901, 1, 15), CalendarIds::kMonthSpin, false, false, Day(1900, 12, 15)},
    };
    for (const Case& c : cases) {
        StartOn(c.start.Year(), c.start.Month(), c.start.Day());
        // The counter runs on through the whole test, so each case looks at the difference its own
        // step makes.
        const int beepsBefore = beeps_.Count();
        CHandScrollBar* spin = Spin(c.spin);
        if (c.up) {
            emit spin->lineUp();
        } else {
            emit spin->lineDown();
        }
        EXPECT_EQ(beeps_.Count() - beepsBefore, c.beeps ? 1 : 0) << c.start.Year();
        EXPECT_EQ(Window().DisplayedDate(), c.expected) << c.start.Year();
    }
}

// A clock set past the years the window shows starts it on the nearest day it shows, where the
// arrows work as they do on any other day.
TEST_F(CalendarDlgTest, AClockPastTheShownYearsStartsOnTheNearestShownDay)
{
    // The start day is clamped to the last shown day, not to 10 June of the last year. From 31
    // December 2100 a month down gives 30 November, so clamping leaves a date that steps normally.
    StartOn(2150, 6, 10);
    EXPECT_EQ(Window().DisplayedDate(), Day(2100, 12, 31));
    EXPECT_EQ(FieldText(CalendarIds::kYearField), QStringLiteral("2100"));
    emit Spin(CalendarIds::kMonthSpin)->lineDown();
    EXPECT_EQ(Window().DisplayedDate(), Day(2100, 11, 30));

    StartOn(1850, 6, 10);
    EXPECT_EQ(Window().DisplayedDate(), Day(1900, 1, 1));
    // Covers both starts and the step between them: clamping the clock's date is silent, unlike a
    // step past the limits.
    EXPECT_EQ(beeps_.Count(), 0);
}

TEST_F(CalendarDlgTest, GreyCellGoesToTheNextMonthKeepingTheDay)
{
    StartOn(2000, 1, 31);
    // Cell 31 is the grey 1 and cell 32 the grey 2. The number on the grey cell does not matter:
    // the click keeps day 31, which is then cut to February's last day, the 29th.
    ClickCell(32);  // the grey 2 after January's 31 days
    EXPECT_EQ(Window().DisplayedDate(), Day(2000, 2, 29));
    EXPECT_EQ(Window().windowTitle(), QStringLiteral(" February 29, 2000"));

    StartOn(2000, 12, 5);
    // The grey 3 after December's 31 days; the date becomes 5 January, not 3 January.
    ClickCell(33);
    EXPECT_EQ(Window().DisplayedDate(), Day(2001, 1, 5));

    StartOn(2100, 12, 5);
    const int beepsBefore = beeps_.Count();
    // The next month would be January 2101, past the last shown year, so the click is refused with
    // a beep just as the spin arrow is.
    ClickCell(33);
    EXPECT_EQ(beeps_.Count(), beepsBefore + 1);
    EXPECT_EQ(Window().DisplayedDate(), Day(2100, 12, 5));
}

TEST_F(CalendarDlgTest, DayClickChangesDateAndPictureButNotTheTitle)
{
    const std::string tenth = DayStillName("Tenth", 2000, 3, 10);
    folder_.AddStill(UnallocatedStillName("Other"), Qt::green);
    folder_.AddStill(tenth, Qt::red);
    StartOn(2000, 3, 5);
    ASSERT_NE(StillShown(), tenth);

    // Cell 9 is 10 March.
    ClickCell(9);
    EXPECT_EQ(Window().DisplayedDate(), Day(2000, 3, 10));
    EXPECT_EQ(Window().Grid().SelectedDay(), 10);
    EXPECT_EQ(StillShown(), tenth);
    // A click within the month leaves the title on the day it last showed, here the start day.
    // Steps to another month do renew it.
    EXPECT_EQ(Window().windowTitle(), QStringLiteral(" March 5, 2000"));
}

TEST_F(CalendarDlgTest, ADayAllocationWinsOverTheMonth)
{
    const std::string dayStill = DayStillName("Day", 2000, 3, 5);
    folder_.AddStill(MonthStillName("Month", 2000, 3), Qt::blue);
    folder_.AddStill(dayStill, Qt::red);
    StartOn(2000, 3, 5);
    EXPECT_EQ(StillShown(), dayStill);
}

TEST_F(CalendarDlgTest, ADayAllocationWithoutItsPictureGivesARandomPicture)
{
    folder_.AddStill(MonthStillName("Month", 2000, 3), Qt::blue);
    folder_.AddStill(UnallocatedStillName("Other"), Qt::green);
    DataFileContent content;
    // No still in the folder has the title "Gone", so this entry wins for the day but leads to no
    // picture.
    content.allocations.Append(Entry(AllocationKind::Day, Day(2000, 3, 5), Day(2000, 3, 5), "Gone"));
    folder_.WriteDataFile(content);

    StartOn(2000, 3, 5);
    // Which still comes up is left to chance. What can be checked is that there is one, and that
    // the title label belongs to that still and not to the entry "Gone".
    EXPECT_NE(StillShown(), "");
    const auto* title = static_cast<QLabel*>(FindControl(Window(), CalendarIds::kPictureTitle));
    EXPECT_EQ(title->text().toStdString(), DecodeStillName(StillShown()).title);
}

TEST_F(CalendarDlgTest, RandomPicturesAlternateBetweenTwoStills)
{
    const std::string first = UnallocatedStillName("First");
    const std::string second = UnallocatedStillName("Second");
    folder_.AddStill(first, Qt::red);
    folder_.AddStill(second, Qt::blue);
    StartOn(2000, 3, 5);
    std::string previous = StillShown();
    // With two stills and no repeat, each draw must give the other one. Six draws make it unlikely
    // that a plain random choice would pass: it would have to alternate six times in a row.
    for (int draw = 0; draw < 6; ++draw) {
        ClickToday();  // today again: another random picture
        EXPECT_NE(StillShown(), previous) << draw;
        EXPECT_TRUE(StillShown() == first || StillShown() == second);
        previous = StillShown();
    }
}

TEST_F(CalendarDlgTest, OneStillIsShownOnceAndThenKept)
{
    const std::string only = UnallocatedStillName("Only");
    folder_.AddStill(only, Qt::red);
    StartOn(2000, 3, 5);
    EXPECT_EQ(StillShown(), only);
    // With no other still to change to, the no-repeat rule must give way and keep the picture
    // instead of leaving the panel empty.
    ClickToday();
    EXPECT_EQ(StillShown(), only);
}

TEST_F(CalendarDlgTest, TimedPictureInterruptsAndTheDatesPictureReturns)
{
    const std::string dayStill = DayStillName("Beach", 2000, 3, 5);
    const std::string timed = "7^Lighthouse^^^3^0^90-5-0-1";  // after 90 s, for 5 min
    folder_.AddStill(dayStill, Qt::red);
    folder_.AddStill(timed, Qt::blue);
    StartOn(2000, 3, 5);
    ASSERT_EQ(StillShown(), dayStill);
    EXPECT_TRUE(Window().Timers().IsRunning(1));
    // 90 seconds from the name, times 1000.
    EXPECT_EQ(Window().Timers().Interval(1), 90000);

    FirePictureTimer();  // the first delay is over
    EXPECT_EQ(StillShown(), timed);
    // The same timer now measures the display time: 5 minutes are 5 * 60 * 1000 = 300000
    // milliseconds.
    EXPECT_EQ(Window().Timers().Interval(1), 300000);

    FirePictureTimer();  // the display time is over; the only timed picture starts again
    EXPECT_EQ(StillShown(), dayStill);
    EXPECT_TRUE(Window().Timers().IsRunning(1));
    EXPECT_EQ(Window().Timers().Interval(1), 90000);
}

// True while this process holds the file open.
bool FileIsOpen(const std::string& path)
{
    // Linux lists each open descriptor in this folder as a link to its file. The comparison is by
    // path, so the argument must be absolute and free of symbolic links to match.
    for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd")) {
        // A descriptor can vanish between listing and reading. With the error code the call
        // returns an empty path instead of throwing, and the loop goes on.
        std::error_code error;
        if (std::filesystem::read_symlink(fd.path(), error) == path) return true;
    }
    return false;
}

// Loads a picture from inside the error box of another load. The click on 6 March fails to decode,
// the box opens, and its answer fires the picture timer, so the timed still loads while the failed
// load has not yet returned.
TEST_F(CalendarDlgTest, ATimerFiringWhileADecoderErrorIsShownCannotReenterTheDecoder)
{
    const std::string broken = DayStillName("Broken", 2000, 3, 6);
    const std::string timed = "7^Lighthouse^^^3^0^90-5-0-1";
    folder_.AddStill(DayStillName("Fine", 2000, 3, 5), Qt::red);
    // A blue of its own, so the pixels checked at the end can only come from this still and not
    // from the red one shown before.
    folder_.AddStill(timed, QColor(30, 30, 200));
    const std::string brokenPath = folder_.Folders().stills + broken;
    {
        QFile file(QString::fromStdString(brokenPath));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a picture");
    }
    StartOn(2000, 3, 5);

    std::vector<QString> captions;
    bool decoderHeldTheFile = false;
    // Takes over from the fixture's responder for the rest of the test, because the answer has to
    // do work while the box is up.
    const ScopedSeam<MessageBoxSeam> box([&](const MessageBoxRequest& request) {
        captions.push_back(request.caption);
        // Looked at before the timer fires, so the result speaks of the failed load alone and not
        // of the one that follows.
        decoderHeldTheFile = FileIsOpen(brokenPath);
        // While the box is up the timed picture's first delay ends and it loads.
        FirePictureTimer();
        return MessageBoxResult::Ok;
    });
    ClickCell(5);  // 6 March, whose still cannot be decoded

    // Comparing the whole list also proves that the nested load raised no second box.
    EXPECT_EQ(captions, std::vector<QString>{QStringLiteral("JPEG Fatal Error")});
    EXPECT_FALSE(decoderHeldTheFile);
    // The timer's picture is the one in the panel, whole, not undone by the failed load.
    EXPECT_EQ(StillShown(), timed);
    ASSERT_FALSE(Window().PicturePanel().IsEmpty());
    // Reads the painted window as well as the name of the current still: the name could be right
    // while the panel shows remains of the failed load. The margin of 12 leaves room for lossy
    // picture coding.
    const QImage shot = Window().grab().toImage();
    const QColor centre =
        shot.pixelColor(FindControl(Window(), CalendarIds::kPictureFrame)->geometry().center());
    EXPECT_NEAR(centre.blue(), 200, 12);
    EXPECT_NEAR(centre.red(), 30, 12);
}

// A still that is no picture says so once in a run, however often it comes up again, and the
// random picture stops landing on it; its own date still shows it (and says nothing).
TEST_F(CalendarDlgTest, ABrokenStillIsToldOnceAndTheRandomPickPassesOverIt)
{
    const std::string broken = DayStillName("Broken", 2000, 3, 6);
    const std::string good = UnallocatedStillName("Good");
    folder_.AddStill(good, Qt::red);
    {
        QFile file(QString::fromStdString(folder_.Folders().stills + broken));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a picture");
    }
    StartOn(2000, 3, 5);
    // Two stills, never the same twice in a row: the broken one comes up within two draws.
    for (int draw = 0; draw < 2 && StillShown() != broken; ++draw) ClickToday();
    ASSERT_EQ(StillShown(), broken);
    ASSERT_EQ(boxes_.Requests().size(), 1u);
    EXPECT_EQ(boxes_.Requests()[0].caption, "JPEG Fatal Error");

    // From here the good still is the only candidate left, so it may repeat on every draw,
    // although two usable stills would alternate.
    for (int draw = 0; draw < 6; ++draw) {
        ClickToday();
        EXPECT_EQ(StillShown(), good) << draw;
    }
    ClickCell(5);  // 6 March, the broken still's own date
    EXPECT_EQ(StillShown(), broken);
    // Goes to 5 March and back, so the broken still is chosen afresh for its date rather than
    // merely left in place.
    ClickCell(4);
    ClickCell(5);
    EXPECT_EQ(StillShown(), broken);
    EXPECT_EQ(boxes_.Requests().size(), 1u);
}

TEST_F(CalendarDlgTest, AfterATimedPictureTheRandomPictureShownBeforeReturns)
{
    const std::string timed = "7^Lighthouse^^^3^0^90-5-0-1";
    for (const char* title : {"A", "B", "C", "D"}) {
        folder_.AddStill(UnallocatedStillName(title), Qt::green);
    }
    folder_.AddStill(timed, Qt::blue);
    StartOn(2000, 3, 5);
    // A new random draw could hit the earlier still by luck. Three rounds with four stills make it
    // unlikely that this passes unless the earlier still is really remembered.
    for (int cycle = 0; cycle < 3; ++cycle) {
        const std::string before = StillShown();
        FirePictureTimer();
        ASSERT_EQ(StillShown(), timed);
        FirePictureTimer();
        EXPECT_EQ(StillShown(), before) << cycle;
        ClickCell(10 + cycle);  // another date, another random picture
    }
}

TEST_F(CalendarDlgTest, MinStartIsMinimisedWithoutSaving)
{
    StartOn(2000, 3, 5, {"dovrin", "-min"});
    EXPECT_TRUE(Window().windowState().testFlag(Qt::WindowMinimized));
    // Starting minimised must not count as the user minimising the window, which does save, as the
    // test of a failed save on minimise shows.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(folder_.DataFilePath())));
}

TEST_F(CalendarDlgTest, TelephoneBookComesFromTheDataFileAndGoesBackOnClose)
{
    DataFileContent content;
    content.names = {"Ann", "Bob"};
    content.numbers = {"111", "222"};
    content.headers = {"Note"};
    content.messages = {"Text"};
    content.retained1 = "kept";
    folder_.WriteDataFile(content);

    StartOn(2000, 3, 5);
    const QAbstractItemModel* phoneBook =
        static_cast<QTreeView*>(FindControl(Window(), CalendarIds::kPhoneList))->model();
    ASSERT_EQ(phoneBook->rowCount(), 2);
    EXPECT_EQ(phoneBook->index(1, 1).data().toString(), QStringLiteral("222"));
    EXPECT_EQ(phoneBook->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Name"));
    // With the file gone, what is loaded below can only have been written by closing the window.
    QFile::remove(QString::fromStdString(folder_.DataFilePath()));

    window_.reset();
    DataFileContent saved;
    ASSERT_EQ(LoadDataFile(folder_.DataFilePath(), saved), DataFileLoadResult::Loaded);
    EXPECT_EQ(saved.names, content.names);
    EXPECT_EQ(saved.messages, content.messages);
    // Content that the telephone book does not show has to survive the round trip too.
    EXPECT_EQ(saved.retained1, "kept");
}

// The bytes are built with an explicit length of 8, because a string made from the literal alone
// would stop at the first zero byte. After the start the damaged file lies under another name, so
// saving stays allowed and closing writes a sound file in its place.
TEST_F(CalendarDlgTest, DamagedDataFileIsMovedAsideReportedAndRewritten)
{
    // An allocation count of 1 with a date status that no writer makes.
    const std::string bytes = std::string("\x01\x00\x00\x00\x07\x00\x00\x00", 8) + std::string(20, '\0');
    {
        QFile file(QString::fromStdString(folder_.DataFilePath()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }
    StartOn(2000, 3, 5);
    ASSERT_EQ(boxes_.Requests().size(), 1u);
    EXPECT_TRUE(boxes_.Requests()[0].text.contains("damaged"));
    EXPECT_TRUE(QFile::exists(QString::fromStdString(folder_.DataFilePath() + ".damaged")));
    EXPECT_TRUE(app_->Data().SaveAllowed());
    window_.reset();
    DataFileContent saved;
    EXPECT_EQ(LoadDataFile(folder_.DataFilePath(), saved), DataFileLoadResult::Loaded);
}

// A file whose counts claim more than it holds: the calendar starts with what was read, the
// file is kept aside byte for byte before anything writes over it, and the box at start names
// both the file and its copy.
TEST_F(CalendarDlgTest, AFileThatClaimsMoreThanItHoldsIsKeptAsideAndBothPathsAreTold)
{
    const datafile_test::DamagedFile damaged = datafile_test::DamagedFiles().front();
    const QString path = QString::fromStdString(folder_.DataFilePath());
    const QString copy = path + ".damaged";
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(damaged.bytes.data(), static_cast<qint64>(damaged.bytes.size()));
    }
    StartOn(2000, 3, 5);
    ASSERT_EQ(boxes_.Requests().size(), 1u);
    const MessageBoxRequest& box = boxes_.Requests()[0];
    // The copy's path begins with the file's own path, so a search for the bare path would succeed
    // on the copy alone. The space after it makes sure that the file itself is named.
    EXPECT_TRUE(box.text.contains(path + " ")) << box.text.toStdString();
    EXPECT_TRUE(box.text.contains(copy)) << box.text.toStdString();
    EXPECT_EQ(box.icon, MessageBoxIcon::Warning);
    EXPECT_TRUE(app_->Data().SaveAllowed());

    // Closes as a user does and then destroys the window. Neither step may bring a second box,
    // which the count below checks.
    Window().reject();
    window_.reset();
    EXPECT_EQ(boxes_.Requests().size(), 1u);
    // Compared after the save, to prove that writing the new file left the copy untouched.
    EXPECT_EQ(datafile_test::ReadFileBytes(copy.toStdString()), damaged.bytes);
    DataFileContent saved;
    ASSERT_EQ(LoadDataFile(folder_.DataFilePath(), saved), DataFileLoadResult::Loaded);
    EXPECT_EQ(saved.allocations.Count(), damaged.allocationsRead);
    // The telephone book is saved in the window's order.
    for (const std::string& name : damaged.namesRead) {
        EXPECT_NE(std::ranges::find(saved.names, name), saved.names.end()) << name;
    }
}

TEST_F(CalendarDlgTest, UnreadableDataFileIsReportedAndNeverOverwritten)
{
    // A folder in the data file's place cannot be read as a file, even by root.
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(folder_.DataFilePath())));
    StartOn(2000, 3, 5);
    ASSERT_EQ(boxes_.Requests().size(), 1u);
    EXPECT_TRUE(boxes_.Requests()[0].text.contains("cannot be read"));
    // Unlike a damaged file, which is moved aside, this one stays where it is, so saving is
    // switched off for the session.
    EXPECT_FALSE(app_->Data().SaveAllowed());
    window_.reset();
    EXPECT_TRUE(QFileInfo(QString::fromStdString(folder_.DataFilePath())).isDir());
}

// The file that is never written is named again when the window closes, if the session changed
// anything: those changes end with the program.
TEST_F(CalendarDlgTest, ClosingAfterAnUnreadableStartTellsThatTheChangesAreLost)
{
    struct Case {
        const char* what;
        bool addEntry;
        std::size_t boxesAtClose;
    };
    for (const Case& c : {Case{"an entry added", true, 1}, Case{"nothing changed", false, 0}}) {
        SCOPED_TRACE(c.what);
        const QString path = QString::fromStdString(folder_.DataFilePath());
        ASSERT_TRUE(QDir().mkpath(path));
        // A responder for each case, so its count starts at zero and holds the box at start plus
        // those at closing.
        const ScopedMessageBoxResponder boxes;
        StartOn(2000, 3, 5);
        ASSERT_EQ(boxes.Requests().size(), 1u);  // told at start
        if (c.addEntry) {
            const ScopedEntryDialogAnswers answers(std::vector<EntryAnswer>{{"Ann", "555"}});
            static_cast<QAbstractButton*>(FindControl(Window(), CalendarIds::kAddButton))->click();
            ASSERT_EQ(answers.Opened().size(), 1u);
        }
        Window().reject();
        ASSERT_EQ(boxes.Requests().size(), 1 + c.boxesAtClose);
        if (c.boxesAtClose > 0) {
            const MessageBoxRequest& box = boxes.Requests().back();
            EXPECT_TRUE(box.text.contains(path)) << box.text.toStdString();
            EXPECT_TRUE(box.text.contains("is lost when Dovrin ends")) << box.text.toStdString();
            EXPECT_EQ(box.buttons, MessageBoxButtons::Ok);
            EXPECT_EQ(box.icon, MessageBoxIcon::Warning);
        }
        // Done inside the loop, while this case's responder still answers any box that the
        // window's end might raise.
        window_.reset();
        EXPECT_TRUE(QFileInfo(path).isDir());
        // rmdir succeeds only on an empty folder, so this shows that nothing was written into it,
        // and it clears the place for the next case.
        ASSERT_TRUE(QDir().rmdir(path));
    }
}

// A folder put in the data file's place after the start makes every save fail, even for root.
class FailingSaveTest : public CalendarDlgTest {
protected:
    // The file has to be readable at the start, or saving would be switched off and no save would
    // be tried at all. The file is removed before the folder is made, as both need the same path.
    // An assertion that fails in here ends only this helper, not the calling test.
    void StartAndBlockTheDataFile()
    {
        DataFileContent content;
        content.names = {"Ann"};
        content.numbers = {"555"};
        folder_.WriteDataFile(content);
        StartOn(2000, 3, 5);
        ASSERT_TRUE(QFile::remove(DataFilePath()));
        ASSERT_TRUE(QDir().mkpath(DataFilePath()));
    }
    QString DataFilePath() const { return QString::fromStdString(folder_.DataFilePath()); }
    // The load's result is ignored, so a file that cannot be loaded shows up only as names that
    // differ from the expected ones.
    std::vector<std::string> SavedNames() const
    {
        DataFileContent saved;
        LoadDataFile(folder_.DataFilePath(), saved);
        return saved.names;
    }
};

TEST_F(FailingSaveTest, AFailedSaveOnMinimiseIsToldWithTheFileAndAReason)
{
    StartAndBlockTheDataFile();
    // The window needs to be shown first: its native window handle does not exist before that.
    Window().show();
    Window().windowHandle()->setWindowStates(Qt::WindowMinimized);  // as the desktop does
    // The state change reaches the window through the event loop, so the save and its box come
    // only while events are processed.
    QCoreApplication::processEvents();
    ASSERT_EQ(boxes_.Requests().size(), 1u);
    const MessageBoxRequest& box = boxes_.Requests()[0];
    EXPECT_TRUE(box.text.contains(DataFilePath())) << box.text.toStdString();
    EXPECT_TRUE(box.text.contains("could not save")) << box.text.toStdString();
    // Only OK is offered here, since the program goes on running. On exit the box offers Retry and
    // Cancel instead.
    EXPECT_EQ(box.buttons, MessageBoxButtons::Ok);
    EXPECT_EQ(box.icon, MessageBoxIcon::Warning);
}

TEST_F(FailingSaveTest, OnExitAFailedSaveCanBeTriedAgainUntilItWorks)
{
    StartAndBlockTheDataFile();
    std::vector<MessageBoxButtons> asked;
    // The answer is always Retry, so removing the folder at the second box is what ends the loop.
    // The first save and the second both fail with a box, and the third succeeds without one.
    const ScopedSeam<MessageBoxSeam> answers([&](const MessageBoxRequest& request) {
        asked.push_back(request.buttons);
        // The user makes room for the file, then tries again; the second try still fails.
        if (asked.size() == 2) QDir().rmdir(DataFilePath());
        return MessageBoxResult::Retry;
    });
    Window().reject();
    EXPECT_EQ(asked, std::vector<MessageBoxButtons>(2, MessageBoxButtons::RetryCancel));
    EXPECT_EQ(Window().result(), QDialog::Rejected);
    EXPECT_EQ(SavedNames(), std::vector<std::string>{"Ann"});
}

TEST_F(FailingSaveTest, OnExitCancelEndsWithoutAnotherTry)
{
    StartAndBlockTheDataFile();
    const ScopedMessageBoxResponder cancel(MessageBoxResult::Cancel);
    Window().reject();
    ASSERT_EQ(cancel.Requests().size(), 1u);
    EXPECT_TRUE(cancel.Requests()[0].text.contains(DataFilePath()));
    // With the folder gone a save would now work, so a file found after the window's end would
    // betray another try.
    QDir().rmdir(DataFilePath());
    window_.reset();  // the window goes: the user said no more tries
    EXPECT_FALSE(QFile::exists(DataFilePath()));
}

TEST_F(CalendarDlgTest, PictureFrameShowsTheStill)
{
    folder_.AddStill(DayStillName("Red", 2000, 3, 5), QColor(200, 30, 30));
    StartOn(2000, 3, 5);
    const QImage shot = Window().grab().toImage();
    const QRect frame = FindControl(Window(), CalendarIds::kPictureFrame)->geometry();
    const QColor centre = shot.pixelColor(frame.center());
    EXPECT_NEAR(centre.red(), 200, 12);
    EXPECT_NEAR(centre.green(), 30, 12);
    EXPECT_NEAR(centre.blue(), 30, 12);
}

// The Options window changed the date's allocation: once it closes the main window shows the
// new picture.
TEST_F(CalendarDlgTest, ClosingOptionsShowsTheDatesNewAllocation)
{
    const std::string dayStill = DayStillName("Day", 2000, 3, 5);
    folder_.AddStill(dayStill, Qt::red);
    folder_.AddStill(UnallocatedStillName("Other"), Qt::blue);
    StartOn(2000, 3, 5);
    ASSERT_EQ(StillShown(), dayStill);
    static_cast<QAbstractButton*>(FindControl(Window(), CalendarIds::kOptionsButton))->click();
    auto* options = Window().findChild<COptionsDialog*>();
    // The click returns while the Options window is still open, so the test can work in it and
    // look at the main window at the same time.
    ASSERT_TRUE(options != nullptr && options->isVisible());
    ChooseInBox(*FindControl<QComboBox>(*options, CalendarIds::kPictureBox), "Other");
    // The choice goes into the shared allocations at once, while Options is still open. Only the
    // picture in the main window waits for the closing.
    const AllocationEntry* entry = app_->Data().Allocations().FindAllocation(
        CalendarDateTime::FromParts(2000, 3, 5), AllocationKind::Day);
    ASSERT_NE(entry, nullptr);
    ASSERT_EQ(entry->title, "Other");
    EXPECT_EQ(StillShown(), dayStill);

    // Leaving with reject does not take the choice back: the entry is already changed, and closing
    // only makes the main window look up the date's picture again.
    options->reject();

    EXPECT_EQ(StillShown(), UnallocatedStillName("Other"));
    EXPECT_EQ(Window().PicturePanel().Width(), 320);
}

}  // namespace
