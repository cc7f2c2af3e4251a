/*
 * Runs CSystemTray with the answer to whether a notification area exists forced through
 * TrayAvailableSeam, so the outcome does not hang on the desktop the tests run on. Clicks are
 * passed straight to HandleNotification instead of being made with a mouse. Their effect is read
 * from the open menu, the commandChosen signal and the owner's visibility. The one QApplication
 * has to exist before the first widget, pixmap or menu is made, which SetUp sees to.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QWidget>

#include "calendar/mainwindow/CSystemTray.h"
#include "platform/ui/DisplayMetrics.h"
#include "resources/ResourceIds.h"

namespace {

QApplication& App()
{
    // QApplication keeps a reference to argc and goes on using argv, so these are static and
    // declared before it, to outlive it.
    static int argc = 1;
    static char name[] = "tray-test";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

class SystemTrayTest : public ::testing::Test {
protected:
    void SetUp() override { App(); }
    QIcon DayIcon() const
    {
        QPixmap pixmap(16, 16);
        pixmap.fill(Qt::white);
        return QIcon(pixmap);
    }
};

TEST_F(SystemTrayTest, WithoutANotificationAreaNothingIsShownOrChanged)
{
    ScopedSeam<TrayAvailableSeam> noTray([] { return false; });
    QWidget owner;
    CSystemTray tray;
    EXPECT_FALSE(tray.AddIcon(&owner, "Dovrin", DayIcon(), CalendarIds::kTrayIconId));
    EXPECT_FALSE(tray.IsEnabled());
    EXPECT_FALSE(tray.ChangeIcon(DayIcon()));
    // The tip given with the refused AddIcon was kept, and without an icon a new tip does not
    // replace it.
    tray.ChangeTip("other");
    EXPECT_EQ(tray.Tip(), "Dovrin");
}

TEST_F(SystemTrayTest, RightClickOpensTheMenuWithAboutAsDefault)
{
    ScopedSeam<TrayAvailableSeam> trayShown([] { return true; });
    QWidget owner;
    CSystemTray tray;
    ASSERT_TRUE(tray.AddIcon(&owner, "Dovrin", DayIcon(), CalendarIds::kTrayIconId));
    // An id one above the icon's own is answered with 0 and opens no menu.
    EXPECT_EQ(tray.HandleNotification(CalendarIds::kTrayIconId + 1,
                                      CSystemTray::Event::RightButtonUp),
              0);
    EXPECT_EQ(tray.OpenMenu(), nullptr);

    EXPECT_EQ(tray.HandleNotification(CalendarIds::kTrayIconId, CSystemTray::Event::RightButtonUp),
              1);
    QMenu* menu = tray.OpenMenu();
    ASSERT_NE(menu, nullptr);
    QStringList texts;
    for (QAction* action : menu->actions()) {
        if (!action->isSeparator()) texts << action->text();
    }
    EXPECT_EQ(texts, QStringList({"About Dovrin...", "Open", "Exit"}));
    ASSERT_NE(menu->defaultAction(), nullptr);
    EXPECT_EQ(menu->defaultAction()->data().toInt(), CalendarIds::kAboutCommand);

    int chosen = 0;
    QObject::connect(&tray, &CSystemTray::commandChosen, [&](int command) { chosen = command; });
    // Exit is the last action, as the list of texts above shows, so triggering it must send its
    // command number through the signal.
    menu->actions().last()->trigger();
    EXPECT_EQ(chosen, CalendarIds::kExitCommand);
    menu->close();
}

TEST_F(SystemTrayTest, DoubleClickBringsTheOwnerBackAndSingleClickDoesNothing)
{
    ScopedSeam<TrayAvailableSeam> trayShown([] { return true; });
    QWidget owner;
    CSystemTray tray;
    ASSERT_TRUE(tray.AddIcon(&owner, "Dovrin", DayIcon(), CalendarIds::kTrayIconId));
    // Minimized and then hidden, so the double click has to undo both states.
    owner.showMinimized();
    owner.hide();
    EXPECT_EQ(tray.HandleNotification(CalendarIds::kTrayIconId, CSystemTray::Event::Other), 1);
    EXPECT_FALSE(owner.isVisible());
    tray.HandleNotification(CalendarIds::kTrayIconId, CSystemTray::Event::LeftDoubleClick);
    EXPECT_TRUE(owner.isVisible());
    EXPECT_FALSE(owner.isMinimized());
}

}  // namespace
