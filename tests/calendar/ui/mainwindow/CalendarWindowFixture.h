#pragma once

// A calendar main window on a test program folder, with the clock, the shell, message boxes and
// the notification area in the test's hands.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QSystemTrayIcon>
#include <memory>
#include <optional>
#include <string>

#include "calendar/ui/app/CCalendarApp.h"
#include "calendar/ui/controls/HandControls.h"
#include "calendar/ui/mainwindow/CCalendarDlg.h"
#include "calendar/ui/options/COptionsDialog.h"
#include "platform/base/Clock.h"
#include "platform/ui/DisplayMetrics.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/ShellOpen.h"
#include "resources/ResourceIds.h"
#include "tests/calendar/ui/mainwindow/CalendarTestFolder.h"
#include "tests/support/core/ScopedClockOverride.h"
#include "tests/support/ui/ScopedMessageBoxResponder.h"
#include "tests/support/ui/ScopedShellRecorder.h"
#include "tests/support/ui/WindowProbes.h"

namespace calendar_test {

class CalendarWindowTest : public ::testing::Test {
protected:
    void SetUp() override { CCalendarApp::SetEnglishLocale(); }

    // Starts the window at the given local time, as the program does: day icon, then window.
    void StartAt(int year, int month, int day, int hour = 12, int minute = 0,
                 const QStringList& arguments = {"dovrin"})
    {
        SetClock(year, month, day, hour, minute);
        app_ = std::make_unique<CCalendarApp>(folder_.Folders());
        app_->LoadDayIcon();
        app_->ReadCommandLine(arguments);
        window_ = std::make_unique<CCalendarDlg>(*app_);
    }

    void SetClock(int year, int month, int day, int hour = 12, int minute = 0, int second = 0)
    {
        nowSeconds_ = SecondsFromLocal(year, month, day, hour, minute, second).value();
    }

    CCalendarDlg& Window() { return *window_; }
    QWidget* Control(int id) { return FindControl(*window_, id); }
    // The Options window the main window made when it was first opened, to work in as the user
    // does.
    COptionsDialog& Options() { return *window_->findChild<COptionsDialog*>(); }
    // The desktop's tray icon while the window shows one, else nullptr.
    QSystemTrayIcon* TrayIcon() { return window_->findChild<QSystemTrayIcon*>(); }
    // Window timer `id` runs out now.
    void FireWindowTimer(int id) { FireTimer(*window_, ("timer " + std::to_string(id)).c_str()); }

    // The user's ways to another date: a spin arrow (+1 the upper one, -1 the lower one), a day
    // of the grid, Today (with the keys held).
    void StepMonth(int direction) { Step(CalendarIds::kMonthSpin, direction); }
    void StepYear(int direction) { Step(CalendarIds::kYearSpin, direction); }
    void ChooseDay(int day)
    {
        emit window_->findChild<CCalendarGrid*>()->dayClicked(day, Qt::NoModifier);
    }
    void ClickToday(Qt::KeyboardModifiers held = Qt::NoModifier)
    {
        const ScopedHeldKeys keys(held);
        static_cast<QAbstractButton*>(Control(CalendarIds::kTodayButton))->click();
    }
    // The Options button.
    void OpenOptions()
    {
        static_cast<QAbstractButton*>(Control(CalendarIds::kOptionsButton))->click();
    }
    // A right-click on the tray icon: the menu it opens, or nullptr.
    QMenu* OpenTrayMenu()
    {
        QSystemTrayIcon* icon = TrayIcon();
        if (!icon) return nullptr;
        emit icon->activated(QSystemTrayIcon::Context);
        return OpenPopupMenu();
    }

    // A right-click on a point of the window (client coordinates), as the platform reports it.
    void RightClickAt(const QPoint& point)
    {
        QContextMenuEvent event(QContextMenuEvent::Mouse, point, window_->mapToGlobal(point));
        QApplication::sendEvent(window_.get(), &event);
    }
    void RightClickOn(QWidget* control) { RightClickAt(control->geometry().center()); }

    void Step(int spinId, int direction)
    {
        auto* spin = static_cast<CHandScrollBar*>(Control(spinId));
        if (direction > 0) {
            emit spin->lineUp();
        } else {
            emit spin->lineDown();
        }
    }

    QStringList MenuTexts(const QMenu& menu) const
    {
        QStringList texts;
        for (QAction* action : menu.actions()) {
            if (!action->isSeparator()) texts << action->text();
        }
        return texts;
    }

    // What a screen reader reads of the menu's item for the command, or nullptr.
    static QAccessibleInterface* MenuItemReading(QMenu& menu, int command)
    {
        QAccessibleInterface* reading = QAccessible::queryAccessibleInterface(&menu);
        for (int i = 0; reading && i < reading->childCount(); ++i) {
            QAccessibleInterface* item = reading->child(i);
            if (item->object() == FindMenuCommand(menu, command)) return item;
        }
        return nullptr;
    }

    CalendarTestFolder folder_;
    ScopedMessageBoxResponder boxes_;
    ScopedShellRecorder shell_;
    std::int64_t nowSeconds_ = 0;
    ScopedClockOverride clock_{[this] { return WallTime{std::chrono::seconds{nowSeconds_}}; }};
    std::optional<ScopedSeam<TrayAvailableSeam>> trayAvailable_;
    std::unique_ptr<CCalendarApp> app_;
    std::unique_ptr<CCalendarDlg> window_;
};

}  // namespace calendar_test
