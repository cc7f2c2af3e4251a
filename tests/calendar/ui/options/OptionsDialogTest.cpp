/*
 * Checks the Options window from its opening to its message boxes: which allocation a date
 * selects, how the button allocates and clears, how Ctrl and the spins act, and when thumbnails
 * are decoded. The usual path is AddStill() and Allocate() first, then OpenOn(), then clicks or
 * keys through the fixture, and last a look at the window, the allocation list and the files.
 * Stills and entries have to be in place before the window opens on them. Cells count from 0 with
 * the 1st in cell 0, so day n is cell n - 1.
 */
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMessageBox>
#include <QProgressDialog>
#include <QTest>
#include <functional>
#include <memory>

#include "calendar/ui/controls/CMonthPicker.h"
#include "platform/ui/FileDialog.h"
#include "resources/layouts/OptionsLayout.h"
#include "tests/calendar/ui/options/OptionsDialogFixture.h"
#include "tests/support/ui/ScopedShellRecorder.h"

using namespace options_test;

namespace {

// Bounds instead of an exact match, so that scaling and picture compression may shift the colour a
// little. White fails too: its red is 255, but so is its green.
bool IsRed(const QColor& colour) { return colour.red() > 200 && colour.green() < 60; }

}  // namespace

TEST_F(OptionsDialogTest, OpensOnADayWithoutAllocationReadyToAllocateTheFirstTitle)
{
    // Added out of order and in mixed case; "apple" has to come first in the box, ahead of "Moon"
    // and "Sun".
    AddStill(UnallocatedStillName("Sun"));
    AddStill(UnallocatedStillName("apple"));
    AddStill(UnallocatedStillName("Moon"));

    COptionsDialog& dialog = OpenOn(2001, 3, 10);

    EXPECT_EQ(dialog.Mode(), AllocationKind::Day);
    EXPECT_TRUE(Checked(CalendarIds::kDayRadio));
    EXPECT_FALSE(Checked(CalendarIds::kMonthRadio) || Checked(CalendarIds::kUserDefinedRadio));
    EXPECT_EQ(dialog.AllocateLabelBitmap(), CalendarIds::kAllocateLabelBitmap);
    EXPECT_TRUE(Button().isEnabled());
    EXPECT_EQ(Box().count(), 3);
    EXPECT_EQ(Box().currentText(), "apple");
    EXPECT_EQ(dialog.PreviewedTitle(), "apple");
    EXPECT_FALSE(dialog.PreviewPanel().IsEmpty());
    EXPECT_EQ(Field(CalendarIds::kMonthField), "March");
    EXPECT_EQ(Field(CalendarIds::kYearField), "2001");
    EXPECT_EQ(dialog.CurrentDate(), Date(2001, 3, 10));
    EXPECT_TRUE(dialog.BackgroundLoaded());
}

// The caption pictures above Allocate, Add and Download are part of their buttons: a click on
// one presses the button below it.
TEST_F(OptionsDialogTest, ACaptionPicturePressesItsButton)
{
    // Without a picture the Allocate button would be disabled and its caption could press nothing.
    AddStill(UnallocatedStillName("Moon"));
    COptionsDialog& dialog = OpenOn(2001, 3, 10);
    const ScopedMessageBoxResponder boxes;
    const ScopedShellRecorder shell;
    // Pressing Add asks for a file; the empty answer is Cancel, so the loop goes on without a
    // pack.
    const ScopedSeam<FileDialogSeam> noPack([](const FileDialogRequest&) { return QString(); });
    for (const CaptionPicture& caption : OptionsLayout::kCaptionPictures) {
        ExpectCaptionPressesButton(dialog, FindControl(dialog, caption.captionId)->geometry(),
                                   *FindControl<QAbstractButton>(dialog, caption.buttonId));
    }
    // Allocate gave the day its picture, Download opened the page.
    EXPECT_EQ(dialog.AllocateLabelBitmap(), CalendarIds::kClearLabelBitmap);
    EXPECT_EQ(shell.Opened().size(), 1u);
}

TEST_F(OptionsDialogTest, SelectsTheDayAllocationOverTheMonthOneAndLocksLockedOnes)
{
    AddStill(UnallocatedStillName("Moon"));
    AddStill(UnallocatedStillName("Sun"));
    AddStill(UnallocatedStillName("Sunset"));
    // Covers the 10th and the 11th as well, so on both days a narrower allocation competes with
    // the month's.
    Allocate(Entry(kMonth, Date(2001, 3, 1), Date(2001, 3, 31), "Moon"));
    Allocate(Entry(kDay, Date(2001, 3, 10), Date(2001, 3, 10), "Sun"));
    Allocate(Entry(kUserDefined, Date(2001, 3, 11), Date(2001, 3, 11), "Sunset", Locked));

    COptionsDialog& dialog = OpenOn(2001, 3, 10);
    EXPECT_EQ(dialog.Mode(), AllocationKind::Day);
    EXPECT_TRUE(Checked(CalendarIds::kDayRadio));
    EXPECT_EQ(dialog.AllocateLabelBitmap(), CalendarIds::kClearLabelBitmap);
    EXPECT_EQ(Box().currentText(), "Sun");  // not "Sunset", which begins with it
    EXPECT_EQ(dialog.PreviewedTitle(), "Sun");
    EXPECT_TRUE(Button().isEnabled());

    // The 11th has the month's allocation and a user-defined one. The user-defined one wins, and
    // its lock disables the button.
    ClickDay(11);
    EXPECT_EQ(dialog.Mode(), AllocationKind::UserDefined);
    EXPECT_EQ(dialog.AllocateLabelBitmap(), CalendarIds::kClearLabelBitmap);
    EXPECT_FALSE(Button().isEnabled());

    ClickPeriod(CalendarIds::kMonthRadio);  // searches months only
    EXPECT_EQ(dialog.SelectedTitle(), "Moon");
    EXPECT_TRUE(Button().isEnabled());
}

// A locked allocation is never cleared: 1022 is disabled when the window opens on it and when
// Ctrl switches to its kind, and a press that reaches it anyway (the button enabled behind the
// window's back) changes nothing.
TEST_F(OptionsDialogTest, ALockedAllocationCannotBeClearedByAnyPath)
{
    struct Case {
        const char* what;
        AllocationKind kind;
        // Start from an unlocked month allocation and reach the locked one by Ctrl.
        bool controlFirst;
    } const cases[] = {
        {"opened on a locked day", kDay, false},
        {"opened on a locked period", kUserDefined, false},
        {"Ctrl on a day whose period is locked", kUserDefined, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Neither the window nor the pending_ entries of one case may carry over into the next.
        dialog_.reset();
        pending_.clear();
        AddStill(UnallocatedStillName("Sun"));
        Allocate(Entry(c.kind, Date(2001, 3, 10), Date(2001, 3, 10), "Sun", Locked));
        // Gives the third case an unlocked entry over the same day, so that the button is enabled
        // before Ctrl is pressed.
        if (c.controlFirst) Allocate(Entry(kMonth, Date(2001, 3, 1), Date(2001, 3, 31), "Sun"));
        OpenOn(2001, 3, 10);
        if (c.controlFirst) {
            ClickPeriod(CalendarIds::kMonthRadio);
            ASSERT_TRUE(Button().isEnabled());
            PressCtrl();
        }
        EXPECT_FALSE(Button().isEnabled());

        // Gets past the disabled state, so the click reaches the handler, which has to respect the
        // lock by itself.
        Button().setEnabled(true);
        ClickAllocate();

        const AllocationEntry* locked = Allocations().FindAllocation(Date(2001, 3, 10), c.kind);
        ASSERT_NE(locked, nullptr);
        EXPECT_EQ(locked->state, Locked);
        // The press also brings the button back to its disabled state.
        EXPECT_FALSE(Button().isEnabled());
    }
}

// With no pictures at all, button 1022 stays disabled for the whole showing, even on a day whose
// allocation came from the data file; Ctrl on a locked day does not enable it either.
TEST_F(OptionsDialogTest, ButtonStaysDisabledWithoutPicturesAndCtrlNeverEnablesItOverALock)
{
    // No still has this title, so the box is empty although the day is allocated.
    Allocate(Entry(kDay, Date(2001, 3, 10), Date(2001, 3, 10), "Gone"));
    COptionsDialog& dialog = OpenOn(2001, 3, 10);
    EXPECT_FALSE(Box().isEnabled());
    EXPECT_FALSE(Button().isEnabled());
    PressCtrl();
    EXPECT_EQ(dialog.Mode(), AllocationKind::UserDefined);
    EXPECT_FALSE(Button().isEnabled());

    // The second half has a picture, so here it is the lock alone that keeps the button disabled.
    dialog_.reset();
    pending_.clear();
    AddStill(UnallocatedStillName("Sun"));
    Allocate(Entry(kDay, Date(2001, 3, 12), Date(2001, 3, 12), "Sun", Locked));
    COptionsDialog& reopened = OpenOn(2001, 3, 12);
    ASSERT_FALSE(Button().isEnabled());
    PressCtrl();
    EXPECT_EQ(reopened.Mode(), AllocationKind::UserDefined);
    EXPECT_FALSE(Button().isEnabled());
    // The label still offers to clear, although the mode is now user-defined and the day's one
    // allocation is of the day kind.
    EXPECT_EQ(reopened.AllocateLabelBitmap(), CalendarIds::kClearLabelBitmap);
}

// Ctrl switches to " user defined " while the picture box's list is open too.
TEST_F(OptionsDialogTest, ControlWhileThePictureListIsOpenSwitchesToUserDefined)
{
    AddStill(UnallocatedStillName("Sun"));
    AddStill(UnallocatedStillName("Moon"));
    COptionsDialog& dialog = OpenOn(2001, 3, 10);
    Box().showPopup();
    // The open list is a window of its own that takes the keys, so the event is sent there and not
    // to the dialog.
    QWidget* list = Box().view();
    ASSERT_TRUE(list->isVisible());

    QKeyEvent press(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
    QApplication::sendEvent(list, &press);

    EXPECT_EQ(dialog.Mode(), AllocationKind::UserDefined);
    EXPECT_TRUE(Checked(CalendarIds::kUserDefinedRadio));
    Box().hidePopup();
}

// Ctrl typed into a window of its own over the Options window (a message box, the ADD file
// dialog, the progress window) belongs to that window: Options behind it stays as it is.
TEST_F(OptionsDialogTest, ControlInAWindowOverOptionsLeavesItsModeAlone)
{
    AddStill(UnallocatedStillName("Sun"));
    COptionsDialog& dialog = OpenOn(2001, 3, 10);
    struct Case {
        const char* what;
        // Builds the window with Options as its parent, as a dialog opened from Options would
        // have.
        std::function<std::unique_ptr<QDialog>(QWidget*)> make;
    };
    const Case cases[] = {
        {"a message box",
         [](QWidget* parent) {
             return std::make_unique<QMessageBox>(QMessageBox::Warning, "Options", "Text",
                                                  QMessageBox::Ok, parent);
         }},
        {"the file dialog",
         [](QWidget* parent) {
             auto files = std::make_unique<QFileDialog>(parent);
             // A native dialog would not be made of Qt widgets that this test can send a key to.
             files->setOption(QFileDialog::DontUseNativeDialog);
             return files;
         }},
        {"the progress window",
         [](QWidget* parent) { return std::make_unique<QProgressDialog>(parent); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Back to Day before each window, so that a failed case does not spoil the next.
        ClickPeriod(CalendarIds::kDayRadio);
        const std::unique_ptr<QDialog> over = c.make(&dialog);
        over->setWindowModality(Qt::WindowModal);
        over->show();
        // A dialog in which no child has the focus takes the key itself.
        QWidget* typedInto = over->focusWidget() ? over->focusWidget() : over.get();
        { const ScopedHeldKeys control(Qt::ControlModifier, typedInto); }
        EXPECT_EQ(dialog.Mode(), kDay);
        EXPECT_TRUE(Checked(CalendarIds::kDayRadio));
    }
    // Once they are gone, Ctrl in the window itself switches as before.
    PressCtrl();
    EXPECT_EQ(dialog.Mode(), kUserDefined);
}

TEST_F(OptionsDialogTest, MonthStepsKeepTheDayWithinTheMonthAndBeepAtTheLimits)
{
    AddStill(UnallocatedStillName("Sun"));
    // The 31st does not exist in February, so the step has to shorten it: 2001 is no leap year,
    // which gives the 28th.
    COptionsDialog& dialog = OpenOn(2001, 1, 31);

    StepMonth(+1);
    EXPECT_EQ(dialog.CurrentDate(), Date(2001, 2, 28));
    EXPECT_EQ(Grid().SelectedDay(), 28);
    EXPECT_EQ(Field(CalendarIds::kMonthField), "February");

    // A grey cell goes to the next month and keeps the day; it does not select the cell's day.
    StepMonth(-1);
    ClickDay(31);
    ASSERT_EQ(dialog.CurrentDate(), Date(2001, 1, 31));
    // January fills cells 0 to 30, so cell 33 is 3 February. The date becomes the 28th, the 31st
    // cut to fit, and not the 3rd.
    ClickCell(33);  // the grey 3
    EXPECT_EQ(dialog.CurrentDate(), Date(2001, 2, 28));

    // 99 steps lead from 2001 to 2100, then 10 from February to December.
    for (int year = 2001; year < 2100; ++year) StepYear(+1);
    for (int month = 2; month < 12; ++month) StepMonth(+1);
    ASSERT_EQ(dialog.CurrentDate(), Date(2100, 12, 28));
    StepMonth(+1);
    StepYear(+1);
    // Both steps past December 2100 beep and leave the date alone; none of the steps before them
    // beeped.
    EXPECT_EQ(beeps_.Count(), 2);
    EXPECT_EQ(dialog.CurrentDate(), Date(2100, 12, 28));

    for (int year = 2100; year > 1900; --year) StepYear(-1);
    for (int month = 12; month > 1; --month) StepMonth(-1);
    // The day is still 28: once shortened, it does not grow back to 31 in longer months.
    ASSERT_EQ(dialog.CurrentDate(), Date(1900, 1, 28));
    StepMonth(-1);
    StepYear(-1);
    // The count runs on: two beeps at the upper limit and two at the lower.
    EXPECT_EQ(beeps_.Count(), 4);
    EXPECT_EQ(dialog.CurrentDate(), Date(1900, 1, 28));
}

// A right-click on either spin arrow opens the month picker below it; the month chosen there is
// shown with the day kept within it and the day's allocation selected.
TEST_F(OptionsDialogTest, TheSpinArrowsOpenTheMonthPickerAndItsMonthIsShown)
{
    AddStill(UnallocatedStillName("Sun"));
    AddStill(UnallocatedStillName("Moon"));
    // On the last day of June, because the 31st of March is cut to the 30th when June is chosen.
    Allocate(Entry(kDay, Date(2001, 6, 30), Date(2001, 6, 30), "Moon"));
    COptionsDialog& dialog = OpenOn(2001, 3, 31);
    // Sends the right-click to the window at the middle of the spin. The result is null when no
    // popup opened or when it is not a month picker.
    const auto openPicker = [&](int spinId) {
        QWidget* spin = FindControl(dialog, spinId);
        const QPoint point = spin->geometry().center();
        QContextMenuEvent click(QContextMenuEvent::Mouse, point, dialog.mapToGlobal(point));
        QApplication::sendEvent(&dialog, &click);
        return qobject_cast<CMonthPicker*>(OpenPopup());
    };
    for (int spinId : {CalendarIds::kMonthSpin, CalendarIds::kYearSpin}) {
        SCOPED_TRACE(spinId);
        CMonthPicker* picker = openPicker(spinId);
        ASSERT_NE(picker, nullptr);
        const QWidget* spin = FindControl(dialog, spinId);
        // The picker's upper left corner meets the lower left corner of the spin.
        EXPECT_EQ(picker->pos(), spin->mapToGlobal(QPoint(0, spin->height())));
        EXPECT_EQ(picker->Year(), 2001);
        // Months count from 0, so 2 is March.
        EXPECT_EQ(picker->Month(), 2);
        // The key moves the picker on to April; Escape then has to drop that move.
        QTest::keyClick(picker, Qt::Key_Right);
        QTest::keyClick(picker, Qt::Key_Escape);  // nothing changes
        // Removed by hand, so that OpenPopup() cannot find this picker again when the next arrow
        // is tried.
        delete picker;
        EXPECT_EQ(dialog.CurrentDate(), Date(2001, 3, 31));
    }

    CMonthPicker* picker = openPicker(CalendarIds::kMonthSpin);
    ASSERT_NE(picker, nullptr);
    for (Qt::Key key : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Return}) {
        QTest::keyClick(picker, key);  // April, May, June, close
    }

    // Three steps from March (2) lead to June (5).
    EXPECT_EQ(dialog.ShownMonth(), 5);
    EXPECT_EQ(dialog.CurrentDate(), Date(2001, 6, 30));
    EXPECT_EQ(Field(CalendarIds::kMonthField), "June");
    EXPECT_EQ(Grid().SelectedDay(), 30);
    EXPECT_EQ(dialog.SelectedTitle(), "Moon");
    EXPECT_EQ(Box().currentText(), "Moon");
    EXPECT_EQ(dialog.AllocateLabelBitmap(), CalendarIds::kClearLabelBitmap);
}

TEST_F(OptionsDialogTest, ThumbnailsRunFromTheBeginIntoTheTrailingCellsOfThatMonthOnly)
{
    AddStill(UnallocatedStillName("Sun"), Qt::red);
    // Begins in January and ends in February, so its last days fall into the grey cells after 31
    // January.
    Allocate(Entry(kUserDefined, Date(2001, 1, 25), Date(2001, 2, 10), "Sun"));
    COptionsDialog& dialog = OpenOn(2001, 1, 5);

    // The window opens before its thumbnails are ready and shows the wait cursor meanwhile. By the
    // time the cell colours below have been read, loading has ended and the cursor is back.
    EXPECT_TRUE(dialog.ThumbnailsLoading());
    EXPECT_EQ(dialog.cursor().shape(), Qt::WaitCursor);
    // Cell 23 is the 24th, the day before the period begins; cell 24 is the 25th, its first day.
    EXPECT_FALSE(IsRed(CellColour(23)));
    EXPECT_TRUE(IsRed(CellColour(24)));
    EXPECT_TRUE(IsRed(CellColour(30)));
    EXPECT_TRUE(IsRed(CellColour(34)));  // 4 February
    EXPECT_FALSE(dialog.ThumbnailsLoading());
    EXPECT_NE(dialog.cursor().shape(), Qt::WaitCursor);

    StepMonth(+1);
    // 1 to 10 February belong to the period, yet no cell is red: thumbnails are drawn in the month
    // in which the period begins.
    for (int cell = 0; cell < 35; ++cell) EXPECT_FALSE(IsRed(CellColour(cell))) << cell;
}

// The month back and forth, a repaint and a second opening decode nothing again; a file that
// changed is decoded afresh.
TEST_F(OptionsDialogTest, ThumbnailsAreDecodedOncePerFileVersion)
{
    AddStill(UnallocatedStillName("Sun"), Qt::red);
    AddStill(UnallocatedStillName("Moon"), Qt::blue);
    Allocate(Entry(kDay, Date(2001, 3, 2), Date(2001, 3, 2), "Sun"));
    Allocate(Entry(kDay, Date(2001, 3, 3), Date(2001, 3, 3), "Moon"));
    // A third allocation, but of a picture already in use: two files, so two decodes.
    Allocate(Entry(kMonth, Date(2001, 3, 1), Date(2001, 3, 31), "Sun"));
    COptionsDialog& dialog = OpenOn(2001, 3, 10);
    ASSERT_TRUE(WaitForThumbnails());
    EXPECT_EQ(decodes_, 2);

    StepMonth(+1);
    StepMonth(-1);
    dialog.grab();
    dialog.reject();
    // The dialog reference is used again below, so OpenOn() has to show the same object as long as
    // dialog_ is not reset.
    OpenOn(2001, 3, 12);
    EXPECT_FALSE(dialog.ThumbnailsLoading());
    // A decode started by mistake has run once none of the month is pending.
    ASSERT_TRUE(WaitForThumbnails());
    EXPECT_EQ(decodes_, 2);

    const std::string moon = Stills() + UnallocatedStillName("Moon");
    // Moves the time of the file without touching its contents, which has to count as a new
    // version. Five seconds exceed the coarse time steps of some file systems.
    std::filesystem::last_write_time(moon, std::filesystem::last_write_time(moon) +
                                               std::chrono::seconds(5));
    // The month shown again.
    StepMonth(+1);
    StepMonth(-1);
    ASSERT_TRUE(WaitForThumbnails());
    // The two from before and "Moon" once more; "Sun" did not change and is not decoded again.
    EXPECT_EQ(decodes_, 3);
}

TEST_F(OptionsDialogTest, CtrlAloneSwitchesToUserDefined)
{
    AddStill(UnallocatedStillName("Sun"));
    COptionsDialog& dialog = OpenOn(2001, 3, 10);

    // Sent to a child control, since the window has to notice Ctrl wherever the focus is.
    QWidget* radio = FindControl(dialog, CalendarIds::kMonthRadio);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
    QApplication::sendEvent(radio, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
    QApplication::sendEvent(radio, &release);

    EXPECT_EQ(dialog.Mode(), AllocationKind::UserDefined);
    EXPECT_TRUE(Checked(CalendarIds::kUserDefinedRadio));
    EXPECT_FALSE(Checked(CalendarIds::kDayRadio));
    // Ctrl changes the mode and allocates nothing: what remains is the picture's own entry of kind
    // None.
    for (const AllocationEntry& entry : Allocations()) {
        EXPECT_EQ(entry.kind, AllocationKind::None);
    }
}

TEST_F(OptionsDialogTest, AllocatesTheMonthAndKeepsItForTheNextOpening)
{
    AddStill(UnallocatedStillName("Moon"));
    AddStill(UnallocatedStillName("Sun"));
    // A leap year, so the month's allocation has to end on the 29th.
    COptionsDialog& dialog = OpenOn(2000, 2, 15);
    ClickPeriod(CalendarIds::kMonthRadio);
    Choose("Sun");

    ClickAllocate();

    const std::size_t count = Allocations().Count();
    ASSERT_NE(Allocations().FindAllocation(Date(2000, 2, 15), kMonth), nullptr);
    const AllocationEntry& entry = *Allocations().FindAllocation(Date(2000, 2, 15), kMonth);
    EXPECT_EQ(entry.begin, Date(2000, 2, 1));
    EXPECT_EQ(entry.end, Date(2000, 2, 29));
    EXPECT_EQ(entry.title, "Sun");
    EXPECT_EQ(entry.state, Added);
    EXPECT_EQ(dialog.AllocateLabelBitmap(), CalendarIds::kClearLabelBitmap);
    // Cell 28 is the 29th, the last day of the allocated month.
    EXPECT_EQ(dialog.CellTitles()[28], std::vector<std::string>{"Sun"});

    dialog.reject();
    // Another day of the same month: the allocation is found by its range, and opening again must
    // not add it twice.
    OpenOn(2000, 2, 20);
    EXPECT_EQ(Allocations().Count(), count);
    EXPECT_EQ(dialog.Mode(), AllocationKind::Month);
    EXPECT_EQ(Box().currentText(), "Sun");
}

// The kind field becomes "3" and the prefix, the other fields, the timer section and the
// extension stay; the picture stays in the box and its preview still loads.
TEST_F(OptionsDialogTest, ClearingAPicturesAllocationRenamesItsFile)
{
    // Fields are separated by "^"; the kind field is "2" followed by the seconds of the date, and
    // clearing turns that whole field into "3".
    const std::string name = "07 ^Sun^Boats^harbour.htm^2" + Seconds(2001, 3, 10) + "^0^90-5-0-1.jpg";
    AddStill(name);
    AddStill(UnallocatedStillName("Moon"));
    COptionsDialog& dialog = OpenOn(2001, 3, 10);
    ASSERT_EQ(dialog.AllocateLabelBitmap(), CalendarIds::kClearLabelBitmap);

    ClickAllocate();

    EXPECT_FALSE(StillExists(name));
    EXPECT_TRUE(StillExists("07 ^Sun^Boats^harbour.htm^3^0^90-5-0-1.jpg"));
    EXPECT_EQ(Allocations().FindAllocation(Date(2001, 3, 10), kDay), nullptr);
    EXPECT_EQ(dialog.AllocateLabelBitmap(), CalendarIds::kAllocateLabelBitmap);
    // The collection has to know the new name, or the preview would look for a file that is gone.
    EXPECT_EQ(data_.Stills().FindStillNameByTitle("Sun"), "07 ^Sun^Boats^harbour.htm^3^0^90-5-0-1.jpg");
    EXPECT_NE(Box().findText("Sun"), -1);
    // Going to another picture and back makes the window load the preview anew, now from the
    // renamed file.
    Choose("Moon");
    Choose("Sun");
    EXPECT_FALSE(dialog.PreviewPanel().IsEmpty());
    EXPECT_TRUE(boxes_.Requests().empty());
}

TEST_F(OptionsDialogTest, ClearingAnAllocationMadeHereTouchesNoFile)
{
    // The file name carries the 11th, while the window opens on the 10th, which has no allocation
    // yet.
    AddStill(DayStillName("Sun", 2001, 3, 11));
    OpenOn(2001, 3, 10);
    ClickAllocate();
    // Entry 0 came from the file name; entry 1 is the one just made and exists in the list alone.
    ASSERT_EQ(Allocations().At(1).state, Added);

    // The same button now clears. Removing an Added entry leaves the file name as it is, with its
    // allocation for the 11th.
    ClickAllocate();

    EXPECT_EQ(Allocations().Count(), 1u);
    EXPECT_TRUE(StillExists(DayStillName("Sun", 2001, 3, 11)));
}

TEST_F(OptionsDialogTest, AClearWhoseNewNameExistsStopsWithTheReasonAndKeepsTheEntry)
{
    const std::string name = "^Sun^^^2" + Seconds(2001, 3, 10) + "^0";
    AddStill(name);
    // This is the very name the clear would give the other file: its kind field becomes "3" and
    // the rest stays.
    AddStill("^Sun^^^3^0");
    OpenOn(2001, 3, 10);

    ClickAllocate();

    ASSERT_EQ(boxes_.Requests().size(), 1u);
    const MessageBoxRequest& box = boxes_.Requests()[0];
    EXPECT_EQ(box.icon, MessageBoxIcon::Error);
    EXPECT_TRUE(box.text.contains(QString::fromStdString(name))) << box.text.toStdString();
    // The system's own reason for the failed rename is part of the text.
    EXPECT_TRUE(box.text.contains("File exists")) << box.text.toStdString();
    // The file keeps its name, so the entry has to stay too, or list and folder would disagree.
    EXPECT_NE(Allocations().FindAllocation(Date(2001, 3, 10), kDay), nullptr);
    EXPECT_TRUE(StillExists(name));
}

TEST_F(OptionsDialogTest, ChoosingAPictureReassignsAnUnlockedAllocationOnly)
{
    AddStill(UnallocatedStillName("Moon"));
    AddStill(DayStillName("Sun", 2001, 3, 10));
    Allocate(Entry(kDay, Date(2001, 3, 11), Date(2001, 3, 11), "Sun", Locked));
    COptionsDialog& dialog = OpenOn(2001, 3, 10);

    Choose("Moon");
    const AllocationEntry* tenth = Allocations().FindAllocation(Date(2001, 3, 10), kDay);
    EXPECT_EQ(tenth->title, "Moon");
    // Reassigned and not Added, because the entry came from a file name that still carries the old
    // allocation.
    EXPECT_EQ(tenth->state, Reassigned);
    EXPECT_EQ(dialog.CellTitles()[9], std::vector<std::string>{"Moon"});

    ClickDay(11);
    // The lock keeps the entry, but the choice still counts for the preview, which shows "Moon".
    Choose("Moon");
    const AllocationEntry* eleventh = Allocations().FindAllocation(Date(2001, 3, 11), kDay);
    EXPECT_EQ(eleventh->title, "Sun");
    EXPECT_EQ(eleventh->state, Locked);
    EXPECT_EQ(dialog.PreviewedTitle(), "Moon");
}

TEST_F(OptionsDialogTest, ACtrlClickMakesOneUserDefinedPeriodBetweenTheTwoDays)
{
    AddStill(UnallocatedStillName("Sun"));
    COptionsDialog& dialog = OpenOn(2001, 3, 20);

    // The clicked day lies before the current one. The period still runs forward, from the 5th to
    // the 20th, and the clicked day becomes the current date.
    CtrlClickDay(5);

    ASSERT_EQ(Allocations().Count(), 2u);  // the picture's own (kind none) and the range
    const AllocationEntry& range = Allocations().At(1);
    EXPECT_EQ(range.kind, kUserDefined);
    EXPECT_EQ(range.begin, Date(2001, 3, 5));
    EXPECT_EQ(range.end, Date(2001, 3, 20));
    EXPECT_EQ(dialog.CurrentDate(), Date(2001, 3, 5));
    EXPECT_EQ(Grid().SelectedDay(), 5);
    EXPECT_EQ(dialog.AllocateLabelBitmap(), CalendarIds::kClearLabelBitmap);

    // Its end days are allocated now: a second range from them adds nothing.
    CtrlClickDay(25);
    EXPECT_EQ(Allocations().Count(), 2u);
    // The 5th is taken by the first period, so the refused click on the 25th does not move the
    // date either.
    EXPECT_EQ(dialog.CurrentDate(), Date(2001, 3, 5));
}

TEST_F(OptionsDialogTest, NothingIsAllocatedWithoutAChosenPicture)
{
    AddStill(UnallocatedStillName("Sun"));
    // No still has this title, so nothing in the box matches and its index is -1, although "Sun"
    // could be chosen.
    Allocate(Entry(kDay, Date(2001, 3, 10), Date(2001, 3, 10), "Ghost"));
    COptionsDialog& dialog = OpenOn(2001, 3, 10);
    ASSERT_EQ(Box().currentIndex(), -1);
    const std::size_t count = Allocations().Count();

    // In Day mode the button would clear the "Ghost" entry. The month has no allocation, so here
    // the press is an attempt to allocate.
    ClickPeriod(CalendarIds::kMonthRadio);
    ClickAllocate();
    CtrlClickDay(12);

    EXPECT_EQ(Allocations().Count(), count);
    // One box for the button and one for the Ctrl-click.
    EXPECT_EQ(boxes_.Requests().size(), 2u);
    EXPECT_EQ(dialog.CurrentDate(), Date(2001, 3, 10));
}
