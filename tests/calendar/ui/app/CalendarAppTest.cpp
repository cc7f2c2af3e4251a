/*
 * Tests the start of the calendar application: the screen checks made beforehand, the command
 * line, the icon of the day, the single-instance lock and the cleaning up after pack installs.
 * Screen metrics, the tray, the clock, message boxes and started programs are replaced by scoped
 * objects, so each case sets its own surroundings. Two tests run the real window through
 * InitInstance, which does not return until the window closes; they therefore queue a timer
 * beforehand that acts on the window and rejects it.
 */
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "calendar/ui/app/CCalendarApp.h"
#include "calendar/ui/app/DisplayChecks.h"
#include "calendar/ui/mainwindow/CCalendarDlg.h"
#include "platform/base/Clock.h"
#include "platform/ui/DisplayMetrics.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ShellOpen.h"
#include "resources/ResourceIds.h"
#include "resources/Resources.h"
#include "tests/calendar/ui/mainwindow/CalendarTestFolder.h"
#include "tests/support/core/ScopedClockOverride.h"
#include "tests/support/ui/ScopedMessageBoxResponder.h"
#include "tests/support/ui/ScopedShellRecorder.h"

using namespace calendar_test;

namespace {

// Sets an environment variable for the lifetime of the object.
class ScopedEnvironment {
public:
    // Only the pointer to the name is kept, so it must outlive the object; a string literal does.
    ScopedEnvironment(const char* name, const QByteArray& value) : name_(name)
    {
        // A variable that was unset is remembered as no value, distinct from one set to an empty
        // string, so the destructor can remove it again instead of leaving it empty.
        if (qEnvironmentVariableIsSet(name)) previous_ = qgetenv(name);
        qputenv(name, value);
    }
    ~ScopedEnvironment()
    {
        if (previous_) {
            qputenv(name_, *previous_);
        } else {
            qunsetenv(name_);
        }
    }
    // A copy would restore the variable a second time, possibly over a later change.
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    const char* name_;
    std::optional<QByteArray> previous_;
};

// A folder of stand-in programs, put alone on PATH.
class FakePath {
public:
    explicit FakePath(std::initializer_list<const char*> programs)
    {
        for (const char* program : programs) {
            QFile file(dir_.filePath(QString::fromLatin1(program)));
            file.open(QIODevice::WriteOnly);
            file.write("#!/bin/sh\n");
            // The owner's execute bit is what lets a search of PATH accept the file as a program.
            file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
    }
    QString Folder() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
    // Must stay declared after dir_: its initialiser reads the folder's path, and destruction in
    // reverse order puts the old PATH back before the folder is deleted.
    ScopedEnvironment path_{"PATH", dir_.path().toLocal8Bit()};
};

class DisplayChecksTest : public ::testing::Test {
protected:
    void UseScreen(int dpi, int bits)
    {
        // emplace destroys the override still held from the previous case before it builds the
        // next, so the function can be called repeatedly in a loop. The values are captured by
        // copy because the lambda outlives this call.
        metrics_.emplace([dpi, bits] { return DisplayMetrics{dpi, bits}; });
    }
    std::optional<ScopedSeam<DisplayMetricsSeam>> metrics_;
};

TEST_F(DisplayChecksTest, LargeFontsEndTheRunAndFewColoursOnlyWarn)
{
    struct Case {
        int dpi, bits;
        bool runs;
        int question;  // 0 for none
    };
    // The limits lie between neighbouring rows: 119 dpi runs and 120 does not; 16 bits pass
    // silently and 8 bring the warning. With both faults, as at 144 dpi and 8 bits, the fonts
    // question comes alone and the run ends.
    const Case cases[] = {
        {96, 24, true, 0},
        {119, 24, true, 0},
        {120, 24, false, CalendarIds::kLargeFontsString},
        {144, 8, false, CalendarIds::kLargeFontsString},  // one question only
        {96, 8, true, CalendarIds::kFewColoursString},
        {96, 16, true, 0},
    };
    // An empty folder as PATH keeps the result independent of the programs installed on the
    // machine.
    const FakePath path({});
    for (const Case& c : cases) {
        UseScreen(c.dpi, c.bits);
        const ScopedMessageBoxResponder boxes(MessageBoxResult::No);
        const ScopedShellRecorder shell;
        EXPECT_EQ(PassDisplayChecks(), c.runs) << c.dpi << " " << c.bits;
        if (c.question == 0) {
            EXPECT_TRUE(boxes.Requests().empty()) << c.dpi << " " << c.bits;
            // Without a question there is no request to look at, and Requests()[0] below would
            // read past the end.
            continue;
        }
        ASSERT_EQ(boxes.Requests().size(), 1u) << c.dpi << " " << c.bits;
        const MessageBoxRequest& box = boxes.Requests()[0];
        EXPECT_EQ(box.text, LoadStringResource(c.question));
        // If the string resource were missing, both sides of the comparison above could be empty
        // and still agree.
        EXPECT_FALSE(box.text.isEmpty());
        EXPECT_EQ(box.caption, QStringLiteral("Dovrin"));
        EXPECT_EQ(box.buttons, MessageBoxButtons::YesNo);
        EXPECT_EQ(box.icon, MessageBoxIcon::Information);
        // The answer is No, so no settings program may be started.
        EXPECT_TRUE(shell.Started().empty());
    }
}

TEST_F(DisplayChecksTest, YesStartsTheDesktopsDisplaySettings)
{
    struct Case {
        std::initializer_list<const char*> installed;
        const char* program;  // nullptr: nothing to start
        const char* argument;
    };
    // The first row installs both programs to pin the preference for gnome-control-center; the
    // last has neither, where Yes must pass without starting anything.
    const Case cases[] = {
        {{"gnome-control-center", "systemsettings"}, "gnome-control-center", "display"},
        {{"systemsettings"}, "systemsettings", "kcm_kscreen"},
        {{}, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        const FakePath path(c.installed);
        UseScreen(120, 24);
        const ScopedMessageBoxResponder boxes(MessageBoxResult::Yes);
        const ScopedShellRecorder shell;
        // Answering Yes does not let the calendar go on: the run ends whether or not a settings
        // program was found.
        EXPECT_FALSE(PassDisplayChecks());
        EXPECT_TRUE(shell.Opened().empty());
        if (!c.program) {
            EXPECT_TRUE(shell.Started().empty());
            continue;
        }
        ASSERT_EQ(shell.Started().size(), 1u) << c.program;
        // The program is started by its full path in the PATH folder, not by its bare name.
        EXPECT_EQ(shell.Started()[0].program, path.Folder() + "/" + QString::fromLatin1(c.program));
        EXPECT_EQ(shell.Started()[0].arguments, QStringList{QString::fromLatin1(c.argument)});
    }
}

TEST(CalendarAppTest, OnlyExactlyMinAsksForAMinimisedStart)
{
    struct Case {
        QStringList arguments;
        bool minimised;
    };
    // The switch counts only as the sole argument after the program name and in exactly this
    // spelling; an extra argument cancels it.
    const Case cases[] = {
        {{"dovrin", "-min"}, true},
        {{"dovrin", "-MIN"}, false},
        {{"dovrin", "-min", "x"}, false},
        {{"dovrin", "-minimal"}, false},
        {{"dovrin"}, false},
    };
    CalendarTestFolder folder;
    for (const Case& c : cases) {
        CCalendarApp app(folder.Folders());
        app.ReadCommandLine(c.arguments);
        EXPECT_EQ(app.StartMinimisedRequested(), c.minimised) << c.arguments.join(' ').toStdString();
        // Taking the request also clears it, so the query that leaves it in place has to come
        // first.
        EXPECT_EQ(app.TakeStartMinimised(), c.minimised);
        EXPECT_FALSE(app.TakeStartMinimised());  // read once
    }
}

TEST(CalendarAppTest, DayIconFollowsTheDayOfTheMonth)
{
    CalendarTestFolder folder;
    CCalendarApp app(folder.Folders());
    {
        // Two seconds before midnight on the last day of January. The block ends this override
        // before the February one starts, so the two do not overlap.
        const ScopedClockOverride clock(SecondsFromLocal(2000, 1, 31, 23, 59, 58).value());
        app.LoadDayIcon();
        EXPECT_EQ(app.IconDay(), 31);
        // The ids run in step with the days, as 154 + day: 31 gives 185, and 1 gives 155 below.
        EXPECT_EQ(CCalendarApp::DayIconResourceId(app.IconDay()), 185);
        EXPECT_FALSE(app.DayIcon().isNull());
        EXPECT_TRUE(app.UpdateDayIcon().isNull());  // same day: nothing new
    }
    const ScopedClockOverride clock(SecondsFromLocal(2000, 2, 1, 0, 0, 3).value());
    // UpdateDayIcon returns an icon only when the day differs from the one loaded; a null icon
    // tells the caller to keep the present one. The repeated call below shows that the new day was
    // stored.
    EXPECT_FALSE(app.UpdateDayIcon().isNull());
    EXPECT_EQ(app.IconDay(), 1);
    EXPECT_EQ(CCalendarApp::DayIconResourceId(app.IconDay()), 155);
    EXPECT_TRUE(app.UpdateDayIcon().isNull());
}

TEST(CalendarAppTest, TheLockLetsOnlyOneCopyRun)
{
    CalendarTestFolder folder;
    QTemporaryDir lockFolder;
    CCalendarApp first(folder.Folders());
    CCalendarApp second(folder.Folders());
    EXPECT_TRUE(first.TakeSingleInstanceLock(lockFolder.path().toStdString()));
    // Both objects live in one process, so the lock has to hold between them and not just between
    // processes.
    EXPECT_FALSE(second.TakeSingleInstanceLock(lockFolder.path().toStdString()));
}

// The first copy runs its window; a second start with the same lock folder reaches it through
// the socket beside the lock, and the hidden window comes back.
TEST(CalendarAppTest, ASecondStartBringsTheHiddenWindowOfTheRunningCopyBack)
{
    CalendarTestFolder folder;
    QTemporaryDir lockFolder;
    // 96 dpi and 24 bits pass the display checks without a question, so the start is not held up
    // by a message box.
    const ScopedSeam<DisplayMetricsSeam> screen([] { return DisplayMetrics{96, 24}; });
    const ScopedSeam<TrayAvailableSeam> tray([] { return true; });
    const ScopedMessageBoxResponder boxes;
    CCalendarApp first(folder.Folders());
    CCalendarApp second(folder.Folders());
    ASSERT_TRUE(first.TakeSingleInstanceLock(lockFolder.path().toStdString()));
    ASSERT_FALSE(second.TakeSingleInstanceLock(lockFolder.path().toStdString()));
    EXPECT_FALSE(second.TellRunningCopy());  // nobody listens before the first copy runs

    bool hidden = false;
    bool told = false;
    bool shownAgain = false;
    const QObject context;
    // The timer fires once the event loop inside InitInstance is running. The captured locals stay
    // valid because InitInstance returns before they go out of scope.
    QTimer::singleShot(0, &context, [&] {
        CCalendarDlg* window = nullptr;
        for (QWidget* candidate : QApplication::topLevelWidgets()) {
            if (auto* calendar = qobject_cast<CCalendarDlg*>(candidate)) window = calendar;
        }
        if (!window) return;
        window->hide();
        hidden = !window->isVisible();
        told = second.TellRunningCopy();
        // The request comes through the socket: events until the window shows, within a bound.
        const QDeadlineTimer deadline(10000);
        // Both copies share this thread, so the first can answer the socket only while events are
        // processed here. Without this inner loop the window would stay hidden.
        while (!window->isVisible() && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
        }
        shownAgain = window->isVisible() && !window->isMinimized();
        // Closing the window ends the first copy's event loop and lets InitInstance return.
        window->reject();
    });
    // Blocks until the timer's function has rejected the window; the flags are therefore final
    // when they are checked.
    first.InitInstance({"dovrin"});
    EXPECT_TRUE(hidden);
    EXPECT_TRUE(told);
    EXPECT_TRUE(shownAgain);
}

// An image pack install that was killed leaves its files in a hidden folder of its own in
// Stills; the calendar's start removes them, but not those of an install that is still running
// (its folder is locked).
TEST(CalendarAppTest, TheStartRemovesWhatKilledPackInstallsLeftAndLeavesARunningOneAlone)
{
    namespace fs = std::filesystem;
    CalendarTestFolder folder;
    const fs::path installs = fs::path(folder.Folders().stills) / ".dovrin-installs";
    // Both folders look alike on disk; the lock taken below on the second is the sole difference
    // between a dead install and a running one.
    for (const char* install : {"4242-7-0", "4343-7-0"}) {
        fs::create_directories(installs / install);
        std::ofstream(installs / install / "0-0") << "a picture half written";
    }
    const int running = ::open((installs / "4343-7-0").c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(running, 0);
    // flock belongs to this open descriptor, so another open of the folder finds it locked even
    // within the same process. The descriptor stays open until after the checks, as closing it
    // would release the lock.
    ASSERT_EQ(::flock(running, LOCK_EX), 0);
    const ScopedSeam<DisplayMetricsSeam> screen([] { return DisplayMetrics{96, 24}; });
    const ScopedSeam<TrayAvailableSeam> tray([] { return true; });
    const ScopedMessageBoxResponder boxes;
    CCalendarApp app(folder.Folders());
    // The window is closed as soon as it runs.
    QTimer closer;
    // The timer repeats because the window may not be visible on the first tick; it tries again on
    // each pass of the event loop until it finds one.
    QObject::connect(&closer, &QTimer::timeout, [&closer] {
        for (QWidget* candidate : QApplication::topLevelWidgets()) {
            auto* const calendar = qobject_cast<CCalendarDlg*>(candidate);
            if (calendar && calendar->isVisible()) {
                // Stopped before the window is rejected, so that no further tick acts on a window
                // that is closing.
                closer.stop();
                calendar->reject();
            }
        }
    });
    closer.start(0);

    app.InitInstance({"dovrin"});

    EXPECT_FALSE(fs::exists(installs / "4242-7-0"));
    // The file is checked as well as its folder, since emptying a running install would do the
    // same harm as removing it.
    EXPECT_TRUE(fs::exists(installs / "4343-7-0" / "0-0"));
    ::close(running);
}

}  // namespace
