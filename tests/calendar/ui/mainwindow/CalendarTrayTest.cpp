// The main window with its tray icon: the day icon across midnight, minimising behind the icon
// (or only minimising where the desktop has none), and the run that goes on while hidden.

#include <QFile>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWindow>

#include "calendar/ui/mainwindow/CSystemTray.h"
#include "platform/ui/PopupMenu.h"
#include "resources/ResourceIds.h"
#include "resources/Resources.h"
#include "tests/calendar/ui/mainwindow/CalendarWindowFixture.h"

using namespace calendar_test;

namespace {

QImage IconPicture(const QIcon& icon) { return icon.pixmap(QSize(16, 16)).toImage(); }
QImage DayIconPicture(int day) { return IconPicture(LoadIconResource(CalendarIds::DayIconId(day))); }

class CalendarTrayTest : public CalendarWindowTest {
protected:
    // The desktop has a notification area, or not; a test may change it later (trayUp_).
    void WithTray(bool available)
    {
        trayUp_ = available;
        trayAvailable_.emplace([this] { return trayUp_; });
    }

    // The window manager minimises the window: a state change that the window did not ask for.
    void MinimiseAsTheDesktopDoes()
    {
        Window().windowHandle()->setWindowStates(Qt::WindowMinimized);
        QCoreApplication::processEvents();
    }

    // A telephone book of one entry in the data file the window reads at its start.
    void WritePhoneBook(const std::string& name, const std::string& number)
    {
        DataFileContent content;
        content.names = {name};
        content.numbers = {number};
        folder_.WriteDataFile(content);
    }
    bool RemoveDataFile() const
    {
        return QFile::remove(QString::fromStdString(folder_.DataFilePath()));
    }

    std::vector<std::string> SavedNames() const
    {
        DataFileContent saved;
        LoadDataFile(folder_.DataFilePath(), saved);
        return saved.names;
    }

    bool trayUp_ = false;
};

TEST_F(CalendarTrayTest, DayIconFollowsTheDateAfterMidnightWhileTheWindowKeepsItsDate)
{
    WithTray(true);
    StartAt(2000, 3, 5, 23, 59);
    ASSERT_NE(TrayIcon(), nullptr);
    EXPECT_EQ(TrayIcon()->toolTip(), "Dovrin");
    EXPECT_EQ(IconPicture(TrayIcon()->icon()), DayIconPicture(5));
    FireWindowTimer(CalendarIds::kDayTimer);
    EXPECT_EQ(IconPicture(TrayIcon()->icon()), DayIconPicture(5));

    SetClock(2000, 3, 6, 0, 0, 3);
    FireWindowTimer(CalendarIds::kDayTimer);
    EXPECT_EQ(IconPicture(TrayIcon()->icon()), DayIconPicture(6));
    EXPECT_EQ(TrayIcon()->toolTip(), "Dovrin");
    EXPECT_EQ(Window().windowTitle(), " March 5, 2000");

    // A mouse event over the icon brings it up to date as well.
    SetClock(2000, 3, 7, 0, 0, 1);
    emit TrayIcon()->activated(QSystemTrayIcon::MiddleClick);
    EXPECT_EQ(IconPicture(TrayIcon()->icon()), DayIconPicture(7));
    EXPECT_EQ(Window().windowTitle(), " March 5, 2000");
}

TEST_F(CalendarTrayTest, MinimiseWithATraySavesAndHidesAndADoubleClickBringsItBack)
{
    WithTray(true);
    WritePhoneBook("Ann", "555");
    StartAt(2000, 3, 5);
    Window().show();
    Window().move(200, 150);
    const QRect before = Window().geometry();
    ASSERT_TRUE(RemoveDataFile());

    MinimiseAsTheDesktopDoes();
    EXPECT_EQ(SavedNames(), std::vector<std::string>{"Ann"});
    EXPECT_FALSE(Window().isVisible());

    ASSERT_NE(TrayIcon(), nullptr);
    emit TrayIcon()->activated(QSystemTrayIcon::MiddleClick);  // does nothing
    EXPECT_FALSE(Window().isVisible());
    emit TrayIcon()->activated(QSystemTrayIcon::DoubleClick);
    EXPECT_TRUE(Window().isVisible());
    EXPECT_FALSE(Window().isMinimized());
    EXPECT_EQ(Window().geometry(), before);
}

TEST_F(CalendarTrayTest, WithoutATrayMinimiseOnlyMinimises)
{
    WithTray(false);
    WritePhoneBook("Bo", "1");
    StartAt(2000, 3, 5);
    Window().show();
    EXPECT_EQ(TrayIcon(), nullptr);
    ASSERT_TRUE(RemoveDataFile());
    MinimiseAsTheDesktopDoes();
    EXPECT_TRUE(Window().isMinimized());
    EXPECT_TRUE(Window().isVisible());
    // The data are saved all the same: nothing is lost if the session ends while minimised.
    EXPECT_EQ(SavedNames(), std::vector<std::string>{"Bo"});
}

TEST_F(CalendarTrayTest, ATrayGoneSinceTheStartLeavesTheMinimisedWindowReachable)
{
    WithTray(true);
    StartAt(2000, 3, 5);
    Window().show();
    ASSERT_TRUE(Window().Tray().IsShown());
    trayUp_ = false;  // the panel quits
    MinimiseAsTheDesktopDoes();
    EXPECT_TRUE(Window().isMinimized());
    EXPECT_TRUE(Window().isVisible());
}

TEST_F(CalendarTrayTest, ATrayThatStartsLaterGetsTheIconAndItsClickBringsTheWindowBack)
{
    WithTray(false);
    StartAt(2000, 3, 5, 23, 59);
    Window().show();
    ASSERT_FALSE(Window().Tray().IsShown());
    SetClock(2000, 3, 6, 0, 0, 3);
    FireWindowTimer(CalendarIds::kDayTimer);  // no panel yet: the icon only waits
    EXPECT_FALSE(Window().Tray().IsShown());
    EXPECT_EQ(TrayIcon(), nullptr);

    trayUp_ = true;
    FireWindowTimer(CalendarIds::kDayTimer);
    ASSERT_TRUE(Window().Tray().IsShown());
    ASSERT_NE(TrayIcon(), nullptr);
    EXPECT_EQ(IconPicture(TrayIcon()->icon()), DayIconPicture(6));
    EXPECT_EQ(TrayIcon()->toolTip(), "Dovrin");

    MinimiseAsTheDesktopDoes();
    EXPECT_FALSE(Window().isVisible());
    emit TrayIcon()->activated(QSystemTrayIcon::Trigger);
    EXPECT_TRUE(Window().isVisible());
    EXPECT_FALSE(Window().isMinimized());
}

TEST_F(CalendarTrayTest, MinStartWithATrayIsOnlyMinimised)
{
    WithTray(true);
    StartAt(2000, 3, 5, 12, 0, {"dovrin", "-min"});
    Window().show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(Window().isMinimized());
    EXPECT_TRUE(Window().isVisible());
    EXPECT_FALSE(QFile::exists(QString::fromStdString(folder_.DataFilePath())));
}

TEST_F(CalendarTrayTest, MinStartMappedNormalByTheDesktopIsMinimisedOnceItShows)
{
    WithTray(true);
    StartAt(2000, 3, 5, 12, 0, {"dovrin", "-min"});
    Window().show();
    // X11 maps a window that is minimised before it is shown as a normal one.
    Window().windowHandle()->setWindowStates(Qt::WindowNoState);
    QCoreApplication::processEvents();
    ASSERT_FALSE(Window().isMinimized());
    Window().grab();
    QCoreApplication::processEvents();
    EXPECT_TRUE(Window().isMinimized());
    EXPECT_TRUE(Window().isVisible());
    EXPECT_FALSE(QFile::exists(QString::fromStdString(folder_.DataFilePath())));
}

TEST_F(CalendarTrayTest, TheRunGoesOnWhileHiddenAndExitFromTheTrayMenuEndsIt)
{
    WithTray(true);
    WritePhoneBook("Cy", "2");
    StartAt(2000, 3, 5);
    bool hiddenWhileRunning = false;
    QStringList menuTexts;
    QTimer::singleShot(0, &Window(), [&] {
        MinimiseAsTheDesktopDoes();
        hiddenWhileRunning = !Window().isVisible();
        RemoveDataFile();  // written by the minimise; the exit writes it again
        QMenu* menu = OpenTrayMenu();
        if (!menu) return Window().reject();
        menuTexts = MenuTexts(*menu);
        FindMenuCommand(*menu, CalendarIds::kExitCommand)->trigger();
    });
    Window().exec();
    EXPECT_TRUE(hiddenWhileRunning);
    EXPECT_EQ(menuTexts,
              QStringList({"About Dovrin...", "Open", "Exit", "Set as Desktop Background",
                           "Change the Desktop Background Every Day", "Picture Sources..."}));
    window_.reset();  // the data file is written when the window goes
    EXPECT_EQ(SavedNames(), std::vector<std::string>{"Cy"});
}

TEST_F(CalendarTrayTest, OpenFromTheTrayMenuShowsAndRestores)
{
    WithTray(true);
    StartAt(2000, 3, 5);
    Window().show();
    MinimiseAsTheDesktopDoes();
    ASSERT_FALSE(Window().isVisible());
    QMenu* menu = OpenTrayMenu();
    ASSERT_NE(menu, nullptr);
    FindMenuCommand(*menu, CalendarIds::kOpenCommand)->trigger();
    EXPECT_TRUE(Window().isVisible());
    EXPECT_FALSE(Window().isMinimized());
}

}  // namespace
