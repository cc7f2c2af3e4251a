// The picture of the day as the desktop background, from the main window: the two menu items,
// the every-day setting in dovrin.conf, and today's picture at the start, after midnight and
// after the Options window. The hand-over itself is the test's (DesktopBackgroundSeam): it
// records what the window asks for and answers as the test chooses.

#include <QComboBox>
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <functional>

#include "calendar/core/allocations/AllocationList.h"
#include "calendar/ui/mainwindow/CSystemTray.h"
#include "calendar/ui/mainwindow/DesktopBackgroundKeeper.h"
#include "calendar/ui/options/COptionsDialog.h"
#include "platform/desktop/DesktopBackground.h"
#include "platform/ui/PopupMenu.h"
#include "resources/ResourceIds.h"
#include "tests/calendar/ui/mainwindow/CalendarWindowFixture.h"

using namespace calendar_test;

namespace {

// Sets an environment variable for its lifetime.
class ScopedVariable {
public:
    // The old value is read in the initialisers, before the body overwrites it. had_ is kept apart
    // from previous_ because qgetenv gives an empty array both for an unset variable and for one
    // set to nothing.
    ScopedVariable(const char* name, const QString& value)
        : name_(name), had_(qEnvironmentVariableIsSet(name)), previous_(qgetenv(name))
    {
        qputenv(name, value.toLocal8Bit());
    }
    ~ScopedVariable()
    {
        // A variable that was not set before is removed again, not left behind as an empty one.
        if (had_) {
            qputenv(name_, previous_);
        } else {
            qunsetenv(name_);
        }
    }
    // A copy would restore the variable a second time, at the end of its own life.
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object; the fixture passes string
    // literals.
    const char* name_;
    bool had_;
    QByteArray previous_;
};

// Stands in for the hand-over: keeps every request, and answers at once with `answer`, or,
// while holding, only when the test says so.
class BackgroundRecorder {
public:
    BackgroundRecorder()
        : seam_([this](const DesktopBackgroundRequest& request, DesktopBackgroundDone done) {
              // Recorded before it is answered, because an answer can bring on the next request at
              // once, and the list has to stay in the order of asking.
              requests_.push_back(request);
              if (holding_) {
                  held_.push_back(std::move(done));
              } else {
                  done(answer_);
              }
          })
    {
        // Unless a test changes it, each hand-over succeeds, so no warning box comes up.
        answer_.set = true;
        answer_.wayId = QStringLiteral("portal");
    }

    // The still names of the pictures asked for, in order.
    QStringList Stills() const
    {
        QStringList names;
        for (const DesktopBackgroundRequest& request : requests_) {
            // Keeps what follows the last slash: "/stills/x" becomes "x". Tests that care about
            // the folder look at Requests() instead.
            names << request.picture.section(u'/', -1);
        }
        return names;
    }
    const std::vector<DesktopBackgroundRequest>& Requests() const { return requests_; }

    DesktopBackgroundResult answer_;
    bool holding_ = false;
    // Filled only while holding_ is true. A request kept here stays unanswered until the test
    // calls its entry.
    std::vector<DesktopBackgroundDone> held_;

private:
    std::vector<DesktopBackgroundRequest> requests_;
    // Declared last, so it is built after the list its function fills and destroyed before it.
    ScopedSeam<DesktopBackgroundSeam> seam_;
};

// 15 and 16 January 2026 each have a picture of their own; two more have none.
const QString kFifteenth = QString::fromStdString(DayStillName("Fifteenth", 2026, 1, 15));
const QString kSixteenth = QString::fromStdString(DayStillName("Sixteenth", 2026, 1, 16));
// These two carry no date, so a day without an allocation, such as 17 January, can only get a
// picture by a draw.
const QString kBeach = QString::fromStdString(UnallocatedStillName("Beach"));
const QString kField = QString::fromStdString(UnallocatedStillName("Field"));

// Runs the window against a settings folder and a data folder of its own. The environment
// variables are members, so they are in place before SetUp and before StartAt, which each test
// calls itself once its settings are written.
class CalendarBackgroundTest : public CalendarWindowTest {
protected:
    void SetUp() override
    {
        CalendarWindowTest::SetUp();
        for (const QString& name : {kFifteenth, kSixteenth, kBeach, kField}) {
            folder_.AddStill(name.toStdString(), Qt::darkCyan);
        }
    }

    QString SettingsFile() const { return config_.filePath(QStringLiteral("dovrin/dovrin.conf")); }
    void WriteEveryDay(bool on) const
    {
        // Leaving the function destroys the QSettings object and so writes the file; a test calls
        // this before StartAt for the window to find the value at its start.
        QSettings settings(SettingsFile(), QSettings::IniFormat);
        settings.setValue(QStringLiteral("Background/ChangeEveryDay"), on);
    }
    std::optional<bool> StoredEveryDay() const
    {
        // No file and "off" are told apart: nullopt means nothing was ever stored, while a file
        // without the key reads as false.
        if (!QFile::exists(SettingsFile())) return std::nullopt;
        const QSettings settings(SettingsFile(), QSettings::IniFormat);
        return settings.value(QStringLiteral("Background/ChangeEveryDay")).toBool();
    }

    QMenu& OpenContextMenu()
    {
        RightClickOn(Control(CalendarIds::kPictureFrame));
        // A fatal ASSERT_NE works only in functions that return void, so this one uses EXPECT_NE.
        EXPECT_NE(OpenPopupMenu(), nullptr);
        return *OpenPopupMenu();
    }
    void Choose(QMenu& menu, int command)
    {
        QAction* action = FindMenuCommand(menu, command);
        ASSERT_NE(action, nullptr);
        // Runs the command as a click on the item would, and turns the check mark over if the item
        // has one.
        action->trigger();
    }
    std::string ShownStill() const { return window_->PictureOfDay().CurrentStill(); }

    // Both folders are declared ahead of the variables that take their paths, and are removed only
    // after the variables have their old values back.
    QTemporaryDir config_;
    QTemporaryDir data_;
    ScopedVariable configHome_{"XDG_CONFIG_HOME", config_.path()};
    ScopedVariable dataHome_{"XDG_DATA_HOME", data_.path()};
    // Fixes the desktop's name whatever machine runs the tests; the text for a failed hand-over
    // quotes it as "(Openbox)".
    ScopedVariable desktop_{"XDG_CURRENT_DESKTOP", QStringLiteral("Openbox")};
    BackgroundRecorder background_;
};

TEST_F(CalendarBackgroundTest, BothMenusEndWithTheBackgroundItems)
{
    trayAvailable_.emplace([] { return true; });
    StartAt(2026, 1, 15);
    QMenu& context = OpenContextMenu();
    EXPECT_EQ(MenuTexts(context),
              QStringList({"About Dovrin", "Help", "Options", "Show notes",
                           "Connecting to " + ProductWebSiteHost() + " ...",
                           "Set as Desktop Background",
                           "Change the Desktop Background Every Day"}));
    QMenu* tray = OpenTrayMenu();
    ASSERT_NE(tray, nullptr);
    EXPECT_EQ(MenuTexts(*tray), QStringList({"About Dovrin...", "Open", "Exit",
                                             "Set as Desktop Background",
                                             "Change the Desktop Background Every Day"}));
    for (QMenu* menu : {&context, tray}) {
        const QList<QAction*> actions = menu->actions();
        // Guards the indexes below, which count back three items from the end.
        ASSERT_GE(actions.size(), 3);
        EXPECT_TRUE(actions[actions.size() - 3]->isSeparator());
        // The ids are written as plain numbers and not through CalendarIds, so an item that gets
        // another id fails here.
        EXPECT_EQ(actions[actions.size() - 2]->data().toInt(), 32778);
        EXPECT_TRUE(actions[actions.size() - 2]->isEnabled());
        EXPECT_EQ(actions.last()->data().toInt(), 32779);
        EXPECT_TRUE(actions.last()->isCheckable());
        EXPECT_FALSE(actions.last()->isChecked());
    }
    // Nothing was set by looking at the menus, nor by starting with the setting off.
    EXPECT_EQ(background_.Stills(), QStringList());
}

TEST_F(CalendarBackgroundTest, SetAsDesktopBackgroundHandsOverThePictureShown)
{
    StartAt(2026, 1, 15);
    // Another day than today, so the request shows which of the two the command takes: the picture
    // on view.
    ChooseDay(16);
    ASSERT_EQ(ShownStill(), kSixteenth.toStdString());

    Choose(OpenContextMenu(), CalendarIds::kSetBackgroundCommand);

    ASSERT_EQ(background_.Requests().size(), 1u);
    // The whole path is compared here, since Stills() drops the folder.
    EXPECT_EQ(background_.Requests()[0].picture,
              QString::fromStdString(folder_.Folders().stills) + kSixteenth);
    // The copy goes below XDG_DATA_HOME, which the fixture points at its temporary folder.
    EXPECT_EQ(background_.Requests()[0].copyFolder, data_.path() + "/dovrin/background/");
    EXPECT_TRUE(boxes_.Requests().empty());
    // The command is not the daily change.
    EXPECT_EQ(StoredEveryDay(), std::nullopt);
}

TEST_F(CalendarBackgroundTest, AFailedHandOverSaysWhatWasTried)
{
    struct Case {
        DesktopBackgroundResult answer;
        QString text;
    };
    DesktopBackgroundResult noWay;
    // Each entry holds an id, a name to show and a reason. The message uses the last two, so the
    // second entry becomes the line "feh: feh is not installed".
    noWay.failures = {{"portal", "the desktop portal", "org.freedesktop.DBus.Error.ServiceUnknown"},
                      {"feh", "feh", "feh is not installed"}};
    DesktopBackgroundResult noCopy;
    noCopy.copyProblem = QStringLiteral("/stills/x: cannot be read: No such file or directory");
    DesktopBackgroundResult declined;
    declined.declined = true;
    // A refusal also lists the way that was tried, but `declined` selects its own wording, without
    // the "not supported" sentence.
    declined.failures = {{"portal", "the desktop portal",
                          "declined: changing the background was not allowed (response 2)"}};
    const Case cases[] = {
        {noWay,
         "The picture could not be made the desktop background: this desktop (Openbox) is not "
         "supported, or none of its ways worked.\n\nTried:\n"
         "the desktop portal: org.freedesktop.DBus.Error.ServiceUnknown\n"
         "feh: feh is not installed"},
        {noCopy,
         "The picture could not be copied for the desktop background:\n\n"
         "/stills/x: cannot be read: No such file or directory"},
        {declined,
         "The picture was not made the desktop background: changing the background was "
         "declined, so no other way was tried.\n\n"
         "the desktop portal: declined: changing the background was not allowed (response 2)"},
    };
    StartAt(2026, 1, 15);
    for (const Case& c : cases) {
        // Set before the command is chosen, because the recorder answers while the command is
        // still running.
        background_.answer_ = c.answer;
        // The boxes of earlier cases stay in the list, so each case checks for exactly one more.
        const std::size_t before = boxes_.Requests().size();
        Choose(OpenContextMenu(), CalendarIds::kSetBackgroundCommand);
        ASSERT_EQ(boxes_.Requests().size(), before + 1);
        const MessageBoxRequest& box = boxes_.Requests().back();
        EXPECT_EQ(box.text, c.text);
        EXPECT_EQ(box.icon, MessageBoxIcon::Warning);
        EXPECT_EQ(box.buttons, MessageBoxButtons::Ok);
    }
}

TEST_F(CalendarBackgroundTest, TheDailyChangeIsKeptInDovrinConfAndSetsTodayAtOnce)
{
    StartAt(2026, 1, 15);
    ChooseDay(3);  // the window looks at another day: today's picture still goes up
    Choose(OpenContextMenu(), CalendarIds::kBackgroundEveryDayCommand);

    EXPECT_EQ(StoredEveryDay(), true);
    // One hand-over, for the 15th, although the window shows the 3rd: the daily change goes by the
    // clock and not by the date on view.
    EXPECT_EQ(background_.Stills(), QStringList({kFifteenth}));
    EXPECT_TRUE(FindMenuCommand(OpenContextMenu(), CalendarIds::kBackgroundEveryDayCommand)
                    ->isChecked());

    // The same item switches the setting off again. That stores false and leaves the desktop as it
    // is, so the list of requests doesn't grow.
    Choose(OpenContextMenu(), CalendarIds::kBackgroundEveryDayCommand);
    EXPECT_EQ(StoredEveryDay(), false);
    EXPECT_EQ(background_.Stills(), QStringList({kFifteenth}));
    EXPECT_FALSE(FindMenuCommand(OpenContextMenu(), CalendarIds::kBackgroundEveryDayCommand)
                     ->isChecked());
    // Switched off, midnight passes without a change.
    SetClock(2026, 1, 16, 0, 0, 3);
    // The clock is moved and the timer fired by hand, which together stand for midnight passing.
    FireWindowTimer(CalendarIds::kDayTimer);
    EXPECT_EQ(background_.Stills(), QStringList({kFifteenth}));
}

TEST_F(CalendarBackgroundTest, TheTrayMenuSwitchesTheDailyChangeToo)
{
    trayAvailable_.emplace([] { return true; });
    StartAt(2026, 1, 15);
    QMenu* tray = OpenTrayMenu();
    ASSERT_NE(tray, nullptr);
    Choose(*tray, CalendarIds::kBackgroundEveryDayCommand);
    EXPECT_EQ(StoredEveryDay(), true);
    EXPECT_EQ(background_.Stills(), QStringList({kFifteenth}));
    // Opened afresh, so the check mark is read from a menu shown after the change.
    tray = OpenTrayMenu();
    ASSERT_NE(tray, nullptr);
    EXPECT_TRUE(FindMenuCommand(*tray, CalendarIds::kBackgroundEveryDayCommand)->isChecked());
    // A screen reader reads the check mark of both menus.
    for (QMenu* menu : {tray, &OpenContextMenu()}) {
        QAccessibleInterface* item =
            MenuItemReading(*menu, CalendarIds::kBackgroundEveryDayCommand);
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(item->state().checkable);
        EXPECT_TRUE(item->state().checked);
    }
}

TEST_F(CalendarBackgroundTest, TheStartSetsTodaysPictureOnlyWithTheDailyChange)
{
    struct Case {
        std::optional<bool> stored;
        int day;
        // An empty list means no hand-over at all. A list with one empty string means one
        // hand-over whose picture is drawn at the start, so its name is filled in afterwards.
        QStringList expected;  // empty: the window's own random pick
    };
    const Case cases[] = {
        {std::nullopt, 15, {}},
        {false, 15, {}},
        {true, 15, {kFifteenth}},
        {true, 16, {kSixteenth}},
        // No allocation: the desktop shows what the window drew for today.
        {true, 17, {QString()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.day);
        // Clears what the case before stored; with nullopt the start then finds no file at all.
        QFile::remove(SettingsFile());
        if (c.stored) WriteEveryDay(*c.stored);
        // A recorder for each case, so that requests are counted from zero. It must exist before
        // StartAt, because the hand-over takes place during the start.
        BackgroundRecorder recorder;
        window_.reset();
        StartAt(2026, 1, c.day);
        QStringList expected = c.expected;
        // The first test keeps expected[0] from being read in the cases that expect no request.
        if (!expected.isEmpty() && expected[0].isEmpty()) {
            expected[0] = QString::fromStdString(ShownStill());
            EXPECT_FALSE(expected[0].isEmpty());
        }
        EXPECT_EQ(recorder.Stills(), expected);
        // Without a file the setting counts as off.
        EXPECT_EQ(Window().Background().EveryDay(), c.stored.value_or(false));
    }
}

TEST_F(CalendarBackgroundTest, LookingAtOtherDatesNeverChangesTheDesktop)
{
    WriteEveryDay(true);
    StartAt(2026, 1, 15);
    // The one request made by the start; whatever follows must leave the list at this length.
    ASSERT_EQ(background_.Stills(), QStringList({kFifteenth}));
    ChooseDay(16);
    StepMonth(+1);
    StepYear(-1);
    ClickToday();
    // The second click comes when today is already on view.
    ClickToday();
    // The date hasn't changed since the start, so none of these ticks counts as a new day.
    for (int tick = 0; tick < 3; ++tick) FireWindowTimer(CalendarIds::kDayTimer);
    EXPECT_EQ(background_.Stills(), QStringList({kFifteenth}));
}

TEST_F(CalendarBackgroundTest, MidnightSetsTheNewDaysPictureOnce)
{
    WriteEveryDay(true);
    StartAt(2026, 1, 15, 23, 59);
    // Still 23:59 on the 15th: a tick before midnight adds nothing to the request made at the
    // start.
    FireWindowTimer(CalendarIds::kDayTimer);
    ASSERT_EQ(background_.Stills(), QStringList({kFifteenth}));

    SetClock(2026, 1, 16, 0, 0, 3);
    // Four ticks on the new day bring one request: the first finds the date changed, the other
    // three find the 16th already dealt with.
    for (int tick = 0; tick < 4; ++tick) FireWindowTimer(CalendarIds::kDayTimer);

    EXPECT_EQ(background_.Stills(), QStringList({kFifteenth, kSixteenth}));
    // The window stays on the day it showed.
    EXPECT_EQ(Window().DisplayedDate().Day(), 15);
    EXPECT_EQ(ShownStill(), kFifteenth.toStdString());

    // The next midnight draws for a day without an allocation, and never the picture before.
    SetClock(2026, 1, 17, 0, 0, 2);
    FireWindowTimer(CalendarIds::kDayTimer);
    FireWindowTimer(CalendarIds::kDayTimer);
    // Two ticks again give one request. The picture is drawn, so only its difference from the one
    // before can be checked, not its name.
    ASSERT_EQ(background_.Stills().size(), 3);
    EXPECT_NE(background_.Stills()[2], kSixteenth);
}

// A picture another program allocated to the new day while the calendar ran is the one the
// desktop gets at midnight.
TEST_F(CalendarBackgroundTest, MidnightTakesTheNewDaysPictureAddedByHandMeanwhile)
{
    WriteEveryDay(true);
    StartAt(2026, 1, 16, 23, 59);
    ASSERT_EQ(background_.Stills(), QStringList({kSixteenth}));
    const QString seventeenth = QString::fromStdString(DayStillName("Seventeenth", 2026, 1, 17));
    // Added after the start, so the picture must be found at midnight and not merely remembered
    // from what was read when the window opened.
    folder_.AddStill(seventeenth.toStdString(), Qt::darkCyan);

    SetClock(2026, 1, 17, 0, 0, 3);
    FireWindowTimer(CalendarIds::kDayTimer);

    EXPECT_EQ(background_.Stills(), QStringList({kSixteenth, seventeenth}));
}

TEST_F(CalendarBackgroundTest, OptionsThatAllocateTodaysPictureChangeTheDesktop)
{
    WriteEveryDay(true);
    StartAt(2026, 1, 17);
    // The 17th has no allocation, so the start draws a picture; its name is taken from the request
    // because it can't be known beforehand.
    ASSERT_EQ(background_.Stills().size(), 1);
    const QString drawn = background_.Stills()[0];
    // Picks an undated picture that differs from the drawn one: Field if Beach was drawn,
    // otherwise Beach. With the same picture again, a change of the desktop could not be seen.
    const QString other = drawn == kBeach ? kField : kBeach;
    const std::string otherTitle = other == kBeach ? "Beach" : "Field";

    // Closed without a change for today: nothing.
    OpenOptions();
    Options().reject();
    EXPECT_EQ(background_.Stills(), QStringList({drawn}));

    // Today gets the other picture: chosen in the box, then allocated.
    const CalendarDateTime today = CalendarDateTime::FromParts(2026, 1, 17);
    OpenOptions();
    // The box is searched by title, "Beach" or "Field", while the requests are compared by the
    // still's full name.
    ChooseInBox(*FindControl<QComboBox>(Options(), CalendarIds::kPictureBox),
                QString::fromStdString(otherTitle));
    FindControl<QAbstractButton>(Options(), CalendarIds::kAllocateButton)->click();
    // The allocation is already in the data while the window is open, and closing with reject
    // doesn't take it back. Checked first, so that a failure to allocate isn't mistaken for a
    // failure to hand over.
    ASSERT_NE(app_->Data().Allocations().FindAllocation(today, AllocationKind::Day), nullptr);
    Options().reject();
    EXPECT_EQ(background_.Stills(), QStringList({drawn, other}));

    // Once more without a change: nothing more.
    OpenOptions();
    // Today's picture is now the allocated one and already on the desktop, so closing again asks
    // for nothing.
    Options().reject();
    EXPECT_EQ(background_.Stills(), QStringList({drawn, other}));
}

TEST_F(CalendarBackgroundTest, OneHandOverAtATimeAndTheLatestWaitingRequestWins)
{
    StartAt(2026, 1, 15);
    // From here a hand-over stays open until the test answers it, which lets further requests
    // arrive while the window is busy.
    background_.holding_ = true;
    Choose(OpenContextMenu(), CalendarIds::kSetBackgroundCommand);
    EXPECT_TRUE(Window().Background().Busy());
    ChooseDay(16);
    // This request for the 16th has to wait, and the one for the 15th below takes its place. Only
    // one request waits at a time, so the 16th never reaches the desktop.
    Choose(OpenContextMenu(), CalendarIds::kSetBackgroundCommand);
    ChooseDay(15);
    Choose(OpenContextMenu(), CalendarIds::kSetBackgroundCommand);
    // Three commands were given, but only the first has been handed over.
    ASSERT_EQ(background_.Stills(), QStringList({kFifteenth}));

    // Switched off before the answer is given, because that answer sends the waiting request
    // straight to the recorder. Still holding, it would add to held_ while an entry of held_ is
    // being called, and the window would stay busy.
    background_.holding_ = false;
    ASSERT_EQ(background_.held_.size(), 1u);
    background_.held_[0](background_.answer_);

    // The second entry is the latest request, made while the 15th was on view. It is handed over
    // although the same picture has just been set.
    EXPECT_EQ(background_.Stills(), QStringList({kFifteenth, kFifteenth}));
    EXPECT_FALSE(Window().Background().Busy());
}

}  // namespace
