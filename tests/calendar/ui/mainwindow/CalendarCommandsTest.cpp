// The main window's commands: Notes, Today, the context menu and what it opens, the month picker
// on the spin arrows, and the linked picture.

#include <QBuffer>
#include <cstdlib>
#include <QDir>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QUrl>

#include "calendar/core/media/StillCollection.h"
#include "calendar/ui/controls/CMonthPicker.h"
#include "calendar/ui/controls/HandControls.h"
#include "calendar/ui/options/COptionsDialog.h"
#include "calendar/ui/sidepanel/CEntryDlg.h"
#include "platform/ui/DialogUnits.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/ProcessWait.h"
#include "platform/ui/WindowSystem.h"
#include "resources/ResourceIds.h"
#include "resources/Resources.h"
#include "resources/layouts/CalendarMainLayout.h"
#include "shared/controls/CBitmapButton.h"
#include "tests/calendar/ui/mainwindow/CalendarWindowFixture.h"

using namespace calendar_test;

namespace {

using CalendarCommandsTest = CalendarWindowTest;

// Brings a pixmap to one pixel format without alpha, so that == between two results depends on the
// pixels. QImage compares formats too, and a picture held by a button need not have the same
// format as one read from a resource.
QImage Picture(const QPixmap& pixmap) { return pixmap.toImage().convertToFormat(QImage::Format_RGB32); }

// Sends the resource through the same pixmap and RGB32 steps as a picture taken from a button, so
// the two can be compared directly with ==.
QImage BitmapResource(int id)
{
    QPixmap pixmap;
    pixmap.loadFromData(LoadBitmapResource(id), "BMP");
    return Picture(pixmap);
}

// Shows the side panel with the button and hides it with the menu command, so both ways must work
// on the same state: the caption picture, the check mark and the window's size all follow it.
TEST_F(CalendarCommandsTest, NotesTwiceRestoresTheWindowAndTheMenuShowsTheState)
{
    StartAt(2000, 3, 5);
    // Leaves room on the left, because showing the notes moves the window's left edge 123 pixels
    // that way. The geometry is read after the move and is what the window must return to.
    Window().move(400, 120);
    const QRect before = Window().geometry();
    auto* caption = static_cast<CBitmapButton*>(Control(CalendarIds::kNotesCaption));
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(Picture(caption->CurrentPicture()),
              BitmapResource(CalendarIds::kNotesHiddenCaptionBitmap));

    static_cast<QAbstractButton*>(Control(CalendarIds::kNotesButton))->click();
    EXPECT_TRUE(Window().SidePanelShown());
    // The window grows by 246 pixels, half on either side, so its centre stays where it was.
    EXPECT_EQ(Window().geometry(), before.adjusted(-123, 0, 123, 0));
    EXPECT_EQ(Picture(caption->CurrentPicture()),
              BitmapResource(CalendarIds::kNotesShownCaptionBitmap));
    // The side panel is now inside the window.
    EXPECT_LE(Control(CalendarIds::kNotesList)->geometry().right(), Window().width());

    RightClickOn(Control(CalendarIds::kPictureFrame));
    ASSERT_NE(OpenPopupMenu(), nullptr);
    QAction* showNotes = FindMenuCommand(*OpenPopupMenu(), CalendarIds::kShowNotesCommand);
    ASSERT_NE(showNotes, nullptr);
    EXPECT_TRUE(showNotes->isChecked());
    // The check mark is read before this, as triggering the command hides the panel. The menu
    // opened further down is a new one and must show the new state.
    showNotes->trigger();

    EXPECT_FALSE(Window().SidePanelShown());
    EXPECT_EQ(Window().geometry(), before);
    EXPECT_EQ(Picture(caption->CurrentPicture()),
              BitmapResource(CalendarIds::kNotesHiddenCaptionBitmap));
    RightClickOn(Control(CalendarIds::kPictureFrame));
    ASSERT_NE(OpenPopupMenu(), nullptr);
    EXPECT_FALSE(FindMenuCommand(*OpenPopupMenu(), CalendarIds::kShowNotesCommand)->isChecked());
}

// Where the compositor places the windows (Wayland) a move is ignored: the window keeps its
// place and the side panel widens it to the right, on the side the panel is.
// The captions painted for the textless buttons are part of them: a click on a label of the
// side panel's picture or on a caption picture presses the button it names.
TEST_F(CalendarCommandsTest, ACaptionPaintedForAButtonPressesIt)
{
    StartAt(2000, 3, 5);
    Window().show();
    static_cast<QAbstractButton*>(Control(CalendarIds::kNotesButton))->click();
    ASSERT_TRUE(Window().SidePanelShown());
    // A click on one of the side panel's buttons can open an entry dialog. Answering false in its
    // place keeps the loop from stopping at a dialog that waits for a user, so this must be set
    // before the clicks start.
    const ScopedSeam<EntryDialogSeam> cancelEntries([](CEntryDlg&) { return false; });
    const ScopedMessageBoxResponder boxes;
    const auto button = [this](int id) { return static_cast<QAbstractButton*>(Control(id)); };
    for (const PaintedCaption& caption : CalendarMainLayout::kPaintedCaptions) {
        // These captions are painted and have no control of their own, so their area comes from
        // the layout table. The caption pictures in the second loop are controls and give their
        // own geometry. This loop runs first because the second one presses Notes, which hides the
        // panel.
        ExpectCaptionPressesButton(Window(),
                                   DluRect(caption.x, caption.y, caption.width, caption.height),
                                   *button(caption.buttonId));
    }
    // Options opens its window, closed again; Notes hides the side panel.
    for (const CaptionPicture& caption : CalendarMainLayout::kCaptionPictures) {
        ExpectCaptionPressesButton(Window(), Control(caption.captionId)->geometry(),
                                   *button(caption.buttonId));
        if (caption.buttonId == CalendarIds::kOptionsButton) {
            ASSERT_TRUE(Options().isVisible());
            // Options has to be closed before the loop goes on, or it would still be open in front
            // of the main window when the next caption is clicked.
            Options().reject();
        }
    }
    EXPECT_FALSE(Window().SidePanelShown());
}

TEST_F(CalendarCommandsTest, NotesWidenTheWindowToTheRightWhereTheCompositorPlacesIt)
{
    // Makes the program believe that it cannot place its own windows. It is set before StartAt so
    // that it holds from the start of the window's life.
    const ScopedSeam<ClientPlacesWindowsSeam> compositor([] { return false; });
    StartAt(2000, 3, 5);
    Window().move(400, 120);
    const QRect before = Window().geometry();
    static_cast<QAbstractButton*>(Control(CalendarIds::kNotesButton))->click();
    ASSERT_TRUE(Window().SidePanelShown());
    // The same 246 pixels as in the centred case (123 + 123), but all on the right: the left edge
    // cannot be moved here, so it stays.
    EXPECT_EQ(Window().geometry(), before.adjusted(0, 0, 246, 0));
    EXPECT_LE(Control(CalendarIds::kNotesList)->geometry().right(), Window().width());
    static_cast<QAbstractButton*>(Control(CalendarIds::kNotesButton))->click();
    EXPECT_FALSE(Window().SidePanelShown());
    // Hiding takes the width off the right side again. A window that shrank by 123 on both sides,
    // as in the centred case, would end up displaced.
    EXPECT_EQ(Window().geometry(), before);
}

TEST_F(CalendarCommandsTest, ContextMenuOffersOptions)
{
    StartAt(2000, 3, 5);
    RightClickAt(QPoint(5, 5));
    ASSERT_NE(OpenPopupMenu(), nullptr);
    // Compares the whole list, so a command that is added, renamed or moved fails here as well.
    // The host name comes from the product's own function and is not spelled out.
    EXPECT_EQ(MenuTexts(*OpenPopupMenu()),
              QStringList({"About Dovrin", "Help", "Options", "Show notes",
                           "Connecting to " + ProductWebSiteHost() + " ...",
                           "Set as Desktop Background",
                           "Change the Desktop Background Every Day", "Picture Sources..."}));
    FindMenuCommand(*OpenPopupMenu(), CalendarIds::kOptionsCommand)->trigger();
    EXPECT_TRUE(Options().isVisible());
    Options().reject();
}

// A modal window has a title and a close button only; the main window can be minimised as well.
TEST_F(CalendarCommandsTest, TheOptionsWindowHasATitleAndACloseButtonOnly)
{
    StartAt(2000, 3, 5);
    OpenOptions();
    struct Case {
        // Printed when a check fails, to tell which of the two windows had the wrong flags.
        const char* what;
        Qt::WindowFlags flags;
        bool minimise;
    };
    for (const Case& c : {Case{"main window", Window().windowFlags(), true},
                          Case{"Options", Options().windowFlags(), false}}) {
        // testFlags needs all of the given bits, so a window that lacks just one of the three
        // fails.
        EXPECT_TRUE(c.flags.testFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint))
            << c.what;
        EXPECT_EQ(c.flags.testFlag(Qt::WindowMinimizeButtonHint), c.minimise) << c.what;
        EXPECT_FALSE(c.flags.testFlag(Qt::WindowMaximizeButtonHint)) << c.what;
    }
    Options().reject();
}

// Renders the window into an image, which works without showing it on a screen. The frame's
// geometry is relative to its parent, so the frame must be a direct child of the given window for
// the point to be right.
QColor FrameCentre(QWidget& window, QWidget& frame)
{
    return window.grab().toImage().pixelColor(frame.geometry().center());
}

// Lets every channel differ by up to 39, so small changes from scaling or drawing do not matter:
// for Qt::red, (220, 10, 10) passes and (210, 0, 0) does not. The pure red, green and blue used
// here differ by 255 in two channels, so they cannot be mistaken for one another.
bool Near(const QColor& colour, const QColor& expected)
{
    return std::abs(colour.red() - expected.red()) < 40 &&
           std::abs(colour.green() - expected.green()) < 40 &&
           std::abs(colour.blue() - expected.blue()) < 40;
}

// The Options window previews in a panel of its own: the main window keeps the picture of its
// date, decoded for its own frame, and after Options shows what the date gets now.
TEST_F(CalendarCommandsTest, OptionsButtonOpensTheWindowAndThePictureOfTheDayFollows)
{
    // Both stills are larger than either frame, so the decoded size tells which panel a picture
    // was decoded for: 1280 x 960 becomes 640 x 480 in the main window and 320 x 240 in the
    // preview.
    folder_.AddStill(DayStillName("Day", 2000, 3, 5), Qt::red, {1280, 960});
    folder_.AddStill(UnallocatedStillName("Other"), Qt::blue, {1280, 960});
    StartAt(2000, 3, 5);
    ASSERT_EQ(Window().PicturePanel().DecodedSize(), QSize(640, 480));
    auto* caption = static_cast<CBitmapButton*>(Control(CalendarIds::kOptionsCaption));
    EXPECT_EQ(Picture(caption->CurrentPicture()), BitmapResource(CalendarIds::kOptionsCaptionBitmap));

    static_cast<QAbstractButton*>(Control(CalendarIds::kOptionsButton))->click();
    COptionsDialog& options = Options();
    ASSERT_TRUE(options.isVisible());
    // Gives the 5th the other picture.
    ChooseInBox(*FindControl<QComboBox>(options, CalendarIds::kPictureBox), "Other");
    EXPECT_EQ(options.PreviewPanel().DecodedSize(), QSize(320, 240));
    // The choice has already been made in Options, yet the main window must keep its red picture
    // at its own size. Sharing one decoded picture between the panels would break one of these
    // checks.
    EXPECT_EQ(Window().PicturePanel().DecodedSize(), QSize(640, 480));
    EXPECT_TRUE(Near(FrameCentre(Window(), *Control(CalendarIds::kPictureFrame)), Qt::red));
    // Rejecting closes the window but does not take the choice back: the main window now turns to
    // the blue picture.
    options.reject();

    EXPECT_EQ(Window().PictureOfDay().CurrentStill(), UnallocatedStillName("Other"));
    EXPECT_EQ(Window().PicturePanel().DecodedSize(), QSize(640, 480));
    EXPECT_TRUE(Near(FrameCentre(Window(), *Control(CalendarIds::kPictureFrame)), Qt::blue));
}

// A timed picture that comes while Options is open shows in the main window only; the preview
// keeps the picture chosen there.
TEST_F(CalendarCommandsTest, EachWindowShowsItsOwnPictureWhileOptionsIsOpen)
{
    folder_.AddStill(DayStillName("Day", 2000, 3, 5), Qt::red);
    folder_.AddStill(UnallocatedStillName("Other"), Qt::blue);
    folder_.AddStill("7^Lighthouse^^^3^0^90-5-0-1", Qt::green);
    StartAt(2000, 3, 5);
    static_cast<QAbstractButton*>(Control(CalendarIds::kOptionsButton))->click();
    COptionsDialog& options = Options();
    ChooseInBox(*FindControl<QComboBox>(options, CalendarIds::kPictureBox), "Other");

    // Fires the timed picture's timer by hand in place of waiting 90 seconds. Three colours are
    // used so that the day's picture, the chosen one and the timed one can be told apart in both
    // windows.
    FireWindowTimer(1);

    EXPECT_TRUE(Near(FrameCentre(Window(), *Control(CalendarIds::kPictureFrame)), Qt::green));
    EXPECT_TRUE(
        Near(FrameCentre(options, *FindControl(options, CalendarIds::kPreviewFrame)), Qt::blue));
    options.reject();
}

// Clearing the allocation of the date the main window shows renames its picture's file: after
// Options the main window shows a picture the date gets now, at its own size, with its texts.
TEST_F(CalendarCommandsTest, ClearingTheShownDatesAllocationShowsWhatTheDateNowGets)
{
    // The allocation is part of the still's file name. The name is kept here because it stops
    // being valid once the allocation is cleared.
    const std::string dayStill = DayStillName("Day", 2000, 3, 5);
    folder_.AddStill(dayStill, Qt::red, {1280, 960});
    StartAt(2000, 3, 5);
    static_cast<QAbstractButton*>(Control(CalendarIds::kOptionsButton))->click();
    COptionsDialog& options = Options();
    // The same button allocates and clears. The 5th has an allocation when Options opens, so this
    // click clears it.
    FindControl<QAbstractButton>(options, CalendarIds::kAllocateButton)->click();
    ASSERT_EQ(app_->Data().Allocations().FindAllocation(Window().DisplayedDate(), AllocationKind::Day),
              nullptr);
    options.reject();

    const std::string shown = Window().PictureOfDay().CurrentStill();
    // The old name no longer leads to a file, so holding on to it would leave the window without a
    // picture to load. The new name must be one the collection knows; the red colour and the title
    // \"Day\" show that it is the same picture renamed.
    EXPECT_NE(shown, dayStill);
    EXPECT_NE(app_->Data().Stills().FindStillByName(shown), nullptr);
    EXPECT_EQ(Window().PicturePanel().DecodedSize(), QSize(640, 480));
    EXPECT_TRUE(Near(FrameCentre(Window(), *Control(CalendarIds::kPictureFrame)), Qt::red));
    EXPECT_EQ(static_cast<QLabel*>(Control(CalendarIds::kPictureTitle))->text(), "Day");
}

// A pack installed from the Options window: its timed picture gets its timer in the main window
// at once, and its picture allocated to the shown date shows when the window closes.
TEST_F(CalendarCommandsTest, APackInstalledInOptionsReachesTheMainWindowsTimersAndPicture)
{
    // Gives the window something to show before the pack arrives. It is blue and has no
    // allocation, so the pack's red still for the 5th must replace it.
    folder_.AddStill(UnallocatedStillName("Other"), Qt::blue);
    StartAt(2000, 3, 5);
    ASSERT_FALSE(Window().Timers().IsRunning(1));
    const std::string dayStill = DayStillName("Beach", 2000, 3, 5);
    const std::string timed = "7^Lighthouse^^^3^0^90-5-0-1";  // after 90 s, for 5 min
    const QString pack = QString::fromStdString(folder_.Folders().packs + "Dovrin-Coast.run");
    // The folder has to exist first, as QFile creates a file but not the folders above it.
    QDir().mkpath(QString::fromStdString(folder_.Folders().packs));
    QFile program(pack);
    ASSERT_TRUE(program.open(QIODevice::WriteOnly));
    program.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    ScopedSeam<FileDialogSeam> fileDialog([&](const FileDialogRequest&) { return pack; });
    // Stands in for running the pack's program. The stills are written during the run, so the
    // calendar finds them only if it looks at the folder after the program has ended.
    ScopedSeam<ProcessRunSeam> packProgram([&](const ProcessRunRequest&) {
        folder_.AddStill(dayStill, Qt::red);
        folder_.AddStill(timed, Qt::green);
        return ProcessRunResult{true, {}, 0, false};
    });

    static_cast<QAbstractButton*>(Control(CalendarIds::kOptionsButton))->click();
    COptionsDialog& options = Options();
    FindControl<QAbstractButton>(options, CalendarIds::kAddPackButton)->click();
    // Checked while Options is still open: the timer must not wait for the window to close,
    // whereas the day's picture is checked after it. The 90 in the still's name is seconds and the
    // interval is milliseconds, hence 90000.
    EXPECT_TRUE(Window().Timers().IsRunning(1));
    EXPECT_EQ(Window().Timers().Interval(1), 90000);
    options.reject();

    EXPECT_EQ(Window().PictureOfDay().CurrentStill(), dayStill);
    FireWindowTimer(1);
    EXPECT_EQ(Window().PictureOfDay().CurrentStill(), timed);
}

// Runs both commands through the context menu and reads what the shell was asked to open. The
// requests pile up in shell_, so the last entry belongs to the command just triggered.
TEST_F(CalendarCommandsTest, HelpAndWebSiteOpenThroughTheShellWithTheirFolders)
{
    StartAt(2000, 3, 5);
    const ProgramFolders folders = folder_.Folders();
    struct Case {
        int command;
        QString target, workingFolder;
    };
    const Case cases[] = {
        {CalendarIds::kHelpCommand,
         QUrl::fromLocalFile(QString::fromStdString(folders.html + "Help.html")).toString(),
         QString::fromStdString(folders.html)},
        {CalendarIds::kWebSiteCommand, ProductWebSiteAddress(),
         QString::fromStdString(folders.packs)},
    };
    for (const Case& c : cases) {
        RightClickAt(QPoint(5, 5));
        ASSERT_NE(OpenPopupMenu(), nullptr) << c.command;
        FindMenuCommand(*OpenPopupMenu(), c.command)->trigger();
        // Must come before back(), which is undefined on an empty list.
        ASSERT_FALSE(shell_.Opened().empty()) << c.command;
        EXPECT_EQ(shell_.Opened().back().target, c.target);
        // Binds the Help command alone: for the web site the second half is true, whatever the
        // address starts with.
        EXPECT_TRUE(shell_.Opened().back().target.startsWith("file:") ||
                    c.command != CalendarIds::kHelpCommand);
        EXPECT_EQ(shell_.Opened().back().workingFolder, c.workingFolder);
    }
    // Two commands, two requests: neither opened anything twice.
    EXPECT_EQ(shell_.Opened().size(), 2u);
}

TEST_F(CalendarCommandsTest, AboutOpensOneModalBoxFromTheApplication)
{
    StartAt(2000, 3, 5);
    int made = 0;
    // Becomes null by itself when the dialog is destroyed, which is how the test sees that a
    // closed box has really gone.
    QPointer<QDialog> box;
    Window().SetAboutBoxFactory([&](QWidget* parent) {
        ++made;
        box = new QDialog(parent);
        return box.data();
    });
    // Returns while the box is still open. The checks after it, and the second call, depend on
    // that: a call that waited for the box to close would never get there.
    Window().OnCommand(CalendarIds::kAboutCommand);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_TRUE(box->isModal());
    // Asked again while it is open (from the tray menu): the same box.
    Window().OnCommand(CalendarIds::kAboutCommand);
    EXPECT_EQ(made, 1);
    box->reject();
    // Closed, it goes: the next About makes a new one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(box, nullptr);
    Window().OnCommand(CalendarIds::kAboutCommand);
    EXPECT_EQ(made, 2);
    ASSERT_NE(box, nullptr);
    box->reject();
}

TEST_F(CalendarCommandsTest, CtrlTodayOpensTheYearDocumentAndLeavesTheDate)
{
    StartAt(2000, 3, 5);
    // Moves to April 5 so that the date shown differs from today. On March 5 a Today that wrongly
    // changed the date could not be told from one that left it alone.
    StepMonth(+1);
    ClickToday(Qt::ControlModifier);
    ASSERT_EQ(shell_.Opened().size(), 1u);
    // The document for 2000 is named with two digits, \"00\". Unlike Help and the web site, it is
    // opened without a working folder.
    EXPECT_EQ(shell_.Opened()[0].target, QString::fromStdString(folder_.Folders().cal + "00.doc"));
    EXPECT_TRUE(shell_.Opened()[0].workingFolder.isEmpty());
    EXPECT_EQ(Window().windowTitle(), " April 5, 2000");
}

TEST_F(CalendarCommandsTest, TodayFromAnotherDateGoesToToday)
{
    StartAt(2000, 3, 5);
    // Together with the next line this leads to March 20, 2001, so Today has to put back both the
    // year and the day.
    StepYear(+1);
    ChooseDay(20);
    ASSERT_EQ(Window().DisplayedDate().Day(), 20);
    ClickToday();
    EXPECT_EQ(Window().windowTitle(), " March 5, 2000");
    EXPECT_EQ(Window().DisplayedDate().Year(), 2000);
    EXPECT_EQ(Window().Grid().SelectedDay(), 5);
    EXPECT_TRUE(shell_.Opened().empty());
}

TEST_F(CalendarCommandsTest, TodayOnTodayWithAnAllocationKeepsThePictureAndDrawsRandomTexts)
{
    // A still for the whole month counts as an allocation of March 5 too. That is why Today must
    // keep it, although an unallocated still is there to be drawn.
    const std::string march = MonthStillName("March", 2000, 3);
    folder_.AddStill(march, Qt::red);
    folder_.AddStill(UnallocatedStillName("Other"), Qt::blue);
    for (const char* name : {"065.txt", "001.txt", "002.txt", "003.txt"}) {
        folder_.AddText(name, std::string("text ") + name + "\r\n");
    }
    StartAt(2000, 3, 5);
    // The day's text is found by the day of the year: in the leap year 2000, March 5 is 31 + 29 +
    // 5 = 65. The text is trimmed because the file ends with a line break.
    EXPECT_EQ(Window().TextPopup().Text().trimmed(), "text 065.txt");

    ClickToday();
    // Taken after the first press, so the comparison below is between two random texts and not
    // with the text of the day.
    const QString first = Window().TextPopup().Text();
    ClickToday();
    EXPECT_EQ(Window().PictureOfDay().CurrentStill(), march);
    // Random texts never repeat the one before.
    EXPECT_NE(Window().TextPopup().Text(), first);
    EXPECT_TRUE(Window().TextPopup().IsOpen());
}

// The reverse of the case with an allocation: here the picture changes and the text stays. The
// second text file is there so that a wrong draw of texts would have something else to show.
TEST_F(CalendarCommandsTest, TodayOnTodayWithoutAnAllocationDrawsAnotherPictureAndKeepsTheText)
{
    for (const char* title : {"A", "B", "C"}) folder_.AddStill(UnallocatedStillName(title), Qt::green);
    folder_.AddText("065.txt", "day text\r\n");
    folder_.AddText("001.txt", "other text\r\n");
    StartAt(2000, 3, 5);
    // Several presses, as one could succeed by luck. With three stills, a draw that allowed
    // repeats would change the picture four times running in (2/3)^4, about 20 %, of runs.
    for (int press = 0; press < 4; ++press) {
        const std::string before = Window().PictureOfDay().CurrentStill();
        ClickToday();
        EXPECT_NE(Window().PictureOfDay().CurrentStill(), before) << press;
        EXPECT_EQ(Window().TextPopup().Text().trimmed(), "day text") << press;
    }
}

TEST_F(CalendarCommandsTest, RightClickOnASpinArrowOpensThePickerBelowIt)
{
    StartAt(2000, 3, 31);
    for (int spinId : {CalendarIds::kMonthSpin, CalendarIds::kYearSpin}) {
        QWidget* spin = Control(spinId);
        RightClickOn(spin);
        auto* picker = qobject_cast<CMonthPicker*>(OpenPopup());
        ASSERT_NE(picker, nullptr) << spinId;
        EXPECT_EQ(picker->parentWidget(), &Window());
        EXPECT_TRUE(picker->isVisible());
        // The picker is a window of its own, so its position is in screen coordinates: the spin's
        // lower left corner mapped from the spin.
        EXPECT_EQ(picker->pos(), spin->mapToGlobal(QPoint(0, spin->height())));
        EXPECT_EQ(picker->Year(), 2000);
        // The picker counts months from 0, so March is 2. The displayed date counts from 1, as the
        // checks for July (7) and February (2) in the next test show.
        EXPECT_EQ(picker->Month(), 2);
        // The right click must bring the picker in place of the context menu, not both.
        EXPECT_EQ(Window().findChild<QMenu*>(), nullptr);
        // Esc: nothing changes.
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(picker, &escape);
        // Removes the picker at once, so that OpenPopup cannot return it again for the second
        // spin.
        delete picker;
        EXPECT_EQ(Window().windowTitle(), " March 31, 2000");
    }
}

// Picks two months with the keyboard, the second pick starting from the result of the first. The
// picker has three months to a row, so Up and Down move by three and Left and Right by one.
TEST_F(CalendarCommandsTest, MonthPickerShowsTheChosenMonthWithTheDayReduced)
{
    StartAt(2000, 3, 31);
    RightClickOn(Control(CalendarIds::kMonthSpin));
    auto* picker = qobject_cast<CMonthPicker*>(OpenPopup());
    ASSERT_NE(picker, nullptr);
    for (Qt::Key key : {Qt::Key_Right, Qt::Key_Down, Qt::Key_Return}) {  // April, July, close
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(picker, &press);
    }
    EXPECT_EQ(Window().DisplayedDate().Month(), 7);
    // July has 31 days, so the day stays as it was.
    EXPECT_EQ(Window().windowTitle(), " July 31, 2000");

    RightClickOn(Control(CalendarIds::kYearSpin));
    picker = qobject_cast<CMonthPicker*>(OpenPopup());
    ASSERT_NE(picker, nullptr);
    // From July, Up leads to April and again to January, then Right to February. Space chooses the
    // month just as Return did before.
    for (Qt::Key key : {Qt::Key_Up, Qt::Key_Up, Qt::Key_Right, Qt::Key_Space}) {  // Feb
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(picker, &press);
    }
    EXPECT_EQ(Window().DisplayedDate().Month(), 2);
    // February 2000 has 29 days, so the 31st becomes the 29th, in the title and in the grid alike.
    EXPECT_EQ(Window().windowTitle(), " February 29, 2000");
    EXPECT_EQ(Window().Grid().SelectedDay(), 29);
}

// In a QDialog, an Enter that the focused control does not take goes on to the dialog, which can
// press a default button or close. The button must therefore use the key itself.
TEST_F(CalendarCommandsTest, EnterPressesAFocusedButtonInsteadOfClosingTheWindow)
{
    StartAt(2000, 3, 5);
    Window().show();
    auto* today = static_cast<QPushButton*>(Control(CalendarIds::kTodayButton));
    today->setFocus();
    int todayClicks = 0;
    QObject::connect(today, &QPushButton::clicked, [&todayClicks] { ++todayClicks; });
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(today, &enter);
    EXPECT_EQ(todayClicks, 1);
    // Shows that the click came from the focus and not from Today being the dialog's default
    // button, which would answer Enter from other controls as well.
    EXPECT_FALSE(today->isDefault());
    EXPECT_TRUE(Window().isVisible());
    EXPECT_NE(Window().result(), QDialog::Accepted);
}

TEST_F(CalendarCommandsTest, LinkedPictureWithoutALinkShowsTheHandButOpensNothing)
{
    DataFileContent content;
    content.linkedPictureBytes = BmpFile({60, 20});
    // The size is stored beside the bytes and must agree with them, so it is taken after they are
    // filled in. The file is written before StartAt, which reads it.
    content.linkedPictureSize = static_cast<std::int32_t>(content.linkedPictureBytes.size());
    folder_.WriteDataFile(content);
    StartAt(2000, 3, 5);
    Window().grab();  // paints, which places the picture
    const QRect drawn = Window().Linked().DrawnRect();
    ASSERT_FALSE(drawn.isEmpty());

    // Sends mouse events to the window itself, since the linked picture is drawn on it and is no
    // child control. A move carries no button, as Qt expects of the button that caused an event.
    const auto send = [this](QEvent::Type type, const QPoint& point) {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, QPointF(point), QPointF(Window().mapToGlobal(point)), button,
                          Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&Window(), &event);
    };
    send(QEvent::MouseMove, drawn.center());
    EXPECT_EQ(Window().cursor().shape(), Qt::PointingHandCursor);
    // The release over the picture is what would open a link. With none in the data file the shell
    // must stay unused, although the hand cursor is shown.
    send(QEvent::MouseButtonRelease, drawn.center());
    EXPECT_TRUE(shell_.Opened().empty());
    // Three pixels left of the picture's edge but still level with its top row, so the horizontal
    // bound alone decides that the pointer has left it.
    send(QEvent::MouseMove, drawn.topLeft() - QPoint(3, 0));
    EXPECT_EQ(Window().cursor().shape(), Qt::ArrowCursor);
}

}  // namespace
