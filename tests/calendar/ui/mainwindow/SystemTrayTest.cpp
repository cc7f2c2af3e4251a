/*
 * Exercises the tray icon's life and its input without needing a real notification area. Scoped
 * seams replace the answers to whether a tray is available and whether the client places its own
 * windows, and each test then builds a plain owner widget and a tray object. Input is given either
 * through HandleNotification or by emitting the Qt icon's and menu's own signals, and results are
 * read from the tray's signals, its child icon object and the owner's visibility.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QWidget>

#include <algorithm>

#include "calendar/ui/mainwindow/CSystemTray.h"
#include "platform/ui/DisplayMetrics.h"
#include "platform/ui/WindowSystem.h"
#include "platform/ui/PopupMenu.h"
#include "resources/ResourceIds.h"
#include "tests/support/ui/ImageCompare.h"
#include "tests/support/ui/TestApplication.h"
#include "tests/support/ui/WindowProbes.h"

namespace {

class SystemTrayTest : public ::testing::Test {
protected:
    QIcon DayIcon() const
    {
        QPixmap pixmap(16, 16);
        pixmap.fill(Qt::white);
        return QIcon(pixmap);
    }
    // The icon the desktop shows for the tray, or nullptr while there is none.
    static QSystemTrayIcon* Shown(const CSystemTray& tray)
    {
        // The icon object is looked up as a child of the tray, so the result also tells whether it
        // has been created at all.
        return tray.findChild<QSystemTrayIcon*>();
    }
};

TEST_F(SystemTrayTest, WithoutANotificationAreaTheIconWaitsAndShowsWhenOneAppears)
{
    bool trayUp = false;
    // The lambda captures the flag by reference, so changing trayUp later changes the answer at
    // once. The seam is declared before the tray and therefore outlasts it.
    ScopedSeam<TrayAvailableSeam> trayAvailable([&] { return trayUp; });
    QWidget owner;
    CSystemTray tray;
    // False means that nothing is shown yet, not that the request is lost: the icon given here can
    // still appear later.
    EXPECT_FALSE(tray.AddIcon(&owner, "Dovrin", DayIcon(), CalendarIds::kTrayIconId));
    EXPECT_FALSE(tray.IsShown());
    EXPECT_EQ(Shown(tray), nullptr);
    // Red, unlike the white DayIcon, so the image comparison below can tell the replacement icon
    // from the first one.
    QPixmap today(16, 16);
    today.fill(Qt::red);
    // Reports false while no icon exists, yet the new picture is kept for when one does.
    EXPECT_FALSE(tray.ChangeIcon(QIcon(today)));
    tray.ChangeTip("other");
    EXPECT_FALSE(tray.ShowIconIfTrayAppeared());

    // The panel starts: the icon shows with what it was last given.
    trayUp = true;
    EXPECT_TRUE(tray.ShowIconIfTrayAppeared());
    EXPECT_TRUE(tray.IsShown());
    ASSERT_NE(Shown(tray), nullptr);
    EXPECT_TRUE(Shown(tray)->isVisible());
    EXPECT_EQ(Shown(tray)->toolTip(), "other");
    EXPECT_TRUE(ImagesMatch(Shown(tray)->icon().pixmap(16, 16).toImage(), today.toImage()));

    // The panel goes away: the icon is still there, but no longer shown anywhere.
    trayUp = false;
    EXPECT_NE(Shown(tray), nullptr);
    // No call on the tray object came between the flag's change and this check, so IsShown has to
    // take the current availability into account and not just the icon's existence.
    EXPECT_FALSE(tray.IsShown());
}

TEST_F(SystemTrayTest, ADeletedIconStaysDeletedWhenANotificationAreaAppears)
{
    bool trayUp = false;
    ScopedSeam<TrayAvailableSeam> trayAvailable([&] { return trayUp; });
    QWidget owner;
    CSystemTray tray;
    tray.AddIcon(&owner, "Dovrin", DayIcon(), CalendarIds::kTrayIconId);
    // Deleting has to cancel the waiting request as well, since no icon object exists yet that
    // could be removed.
    tray.DeleteIcon();
    trayUp = true;
    EXPECT_FALSE(tray.ShowIconIfTrayAppeared());
    EXPECT_EQ(Shown(tray), nullptr);
}

TEST_F(SystemTrayTest, RightClickOpensTheMenuWithAboutAsDefault)
{
    ScopedSeam<TrayAvailableSeam> trayShown([] { return true; });
    QWidget owner;
    CSystemTray tray;
    ASSERT_TRUE(tray.AddIcon(&owner, "Dovrin", DayIcon(), CalendarIds::kTrayIconId));
    // A notification carrying another icon's id is answered with 0 and opens no menu.
    EXPECT_EQ(tray.HandleNotification(CalendarIds::kTrayIconId + 1,
                                      CSystemTray::Event::RightButtonUp),
              0);
    EXPECT_EQ(OpenPopupMenu(), nullptr);

    // The call returns while the menu is still open, which lets the test inspect the menu and
    // trigger its items.
    EXPECT_EQ(tray.HandleNotification(CalendarIds::kTrayIconId, CSystemTray::Event::RightButtonUp),
              1);
    QMenu* menu = OpenPopupMenu();
    ASSERT_NE(menu, nullptr);
    QStringList texts;
    for (QAction* action : menu->actions()) {
        // Separators have no text to compare and are left out, so this list checks the commands
        // and their order but not the grouping.
        if (!action->isSeparator()) texts << action->text();
    }
    EXPECT_EQ(texts, QStringList({"About Dovrin...", "Open", "Exit", "Set as Desktop Background",
                                  "Change the Desktop Background Every Day",
                                  "Picture Sources..."}));
    ASSERT_NE(menu->defaultAction(), nullptr);
    EXPECT_EQ(menu->defaultAction()->data().toInt(), CalendarIds::kAboutCommand);

    int chosen = 0;
    QObject::connect(&tray, &CSystemTray::commandChosen, [&](int command) { chosen = command; });
    // Items are chosen by what the user reads, so a new item anywhere in the menu cannot make
    // this test press another one.
    const auto titled = [menu](const QString& text) {
        // The list is returned by value, so it is kept in a local: begin and end must come from
        // the same list, and the found iterator must stay valid until it is read.
        const QList<QAction*> actions = menu->actions();
        const auto found = std::find_if(actions.begin(), actions.end(),
                                        [&](const QAction* action) { return action->text() == text; });
        return found == actions.end() ? nullptr : *found;
    };
    // The order differs from the menu's own, so a command worked out from the position of the call
    // would not pass.
    const std::pair<QString, int> items[] = {
        {"Exit", CalendarIds::kExitCommand},
        {"Change the Desktop Background Every Day", CalendarIds::kBackgroundEveryDayCommand},
        {"Open", CalendarIds::kOpenCommand},
    };
    for (const auto& [text, command] : items) {
        QAction* action = titled(text);
        ASSERT_NE(action, nullptr) << text.toStdString();
        // Triggering an action directly does not close the menu, so the same menu serves for the
        // next item.
        action->trigger();
        EXPECT_EQ(chosen, command) << text.toStdString();
    }
    menu->close();
}

// Under Wayland the panel draws the menu at the icon; under X11 the calendar opens its own at
// the pointer, and the icon carries none.
TEST_F(SystemTrayTest, UnderWaylandThePanelDrawsTheIconsMenu)
{
    ScopedSeam<TrayAvailableSeam> trayShown([] { return true; });
    // A fresh owner and tray are built in each round, after the seam is set, because the icon's
    // menu is checked right after AddIcon.
    for (const bool x11 : {true, false}) {
        ScopedSeam<ClientPlacesWindowsSeam> placement([x11] { return x11; });
        QWidget owner;
        CSystemTray tray;
        ASSERT_TRUE(tray.AddIcon(&owner, "Dovrin", DayIcon(), CalendarIds::kTrayIconId));
        ASSERT_NE(Shown(tray), nullptr);
        QMenu* menu = Shown(tray)->contextMenu();
        if (x11) {
            EXPECT_EQ(menu, nullptr);
            continue;
        }
        ASSERT_NE(menu, nullptr);
        // Six commands and three separators make 9.
        ASSERT_EQ(menu->actions().size(), 9);  // with three separators
        ASSERT_NE(menu->defaultAction(), nullptr);
        EXPECT_EQ(menu->defaultAction()->data().toInt(), CalendarIds::kAboutCommand);

        QMenu* prepared = nullptr;
        QObject::connect(&tray, &CSystemTray::menuOpening, [&](QMenu* m) { prepared = m; });
        // Stands in for the panel opening the menu. The tray must pass this on as menuOpening with
        // the same menu, so that listeners can prepare it before it is seen.
        emit menu->aboutToShow();
        EXPECT_EQ(prepared, menu);
        int chosen = 0;
        QObject::connect(&tray, &CSystemTray::commandChosen, [&](int command) { chosen = command; });
        FindMenuCommand(*menu, CalendarIds::kExitCommand)->trigger();
        EXPECT_EQ(chosen, CalendarIds::kExitCommand);
    }
}

// As the desktop reports them: StatusNotifierItem panels send a click as a trigger and never a
// double-click, so either brings the owner back; a middle click does nothing.
TEST_F(SystemTrayTest, AClickOrADoubleClickBringsTheOwnerBack)
{
    ScopedSeam<TrayAvailableSeam> trayShown([] { return true; });
    for (const auto reason : {QSystemTrayIcon::Trigger, QSystemTrayIcon::DoubleClick}) {
        QWidget owner;
        CSystemTray tray;
        ASSERT_TRUE(tray.AddIcon(&owner, "Dovrin", DayIcon(), CalendarIds::kTrayIconId));
        // Minimized and then hidden, so bringing the owner back has to undo both states; merely
        // showing it again would leave it minimized.
        owner.showMinimized();
        owner.hide();
        ASSERT_NE(Shown(tray), nullptr);
        // The middle click comes first, while the owner is still hidden, so a wrong reaction to it
        // would be visible in the next check.
        emit Shown(tray)->activated(QSystemTrayIcon::MiddleClick);
        EXPECT_FALSE(owner.isVisible());
        emit Shown(tray)->activated(reason);
        EXPECT_TRUE(owner.isVisible()) << reason;
        EXPECT_FALSE(owner.isMinimized()) << reason;
    }
}

}  // namespace
