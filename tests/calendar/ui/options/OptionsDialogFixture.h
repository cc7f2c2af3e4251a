#pragma once

// An Options window on a test program folder, with the clock, message boxes and beeps in the
// test's hands.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "calendar/core/datafile/CalendarData.h"
#include "calendar/ui/controls/CCalendarGrid.h"
#include "calendar/ui/controls/HandControls.h"
#include "calendar/ui/options/COptionsDialog.h"
#include "platform/base/Clock.h"
#include "platform/ui/Beep.h"
#include "platform/ui/MessageBox.h"
#include "resources/ResourceIds.h"
#include "shared/imaging/CPicturePanel.h"
#include "tests/calendar/ui/mainwindow/CalendarTestFolder.h"
#include "tests/support/core/ScopedClockOverride.h"
#include "tests/support/ui/ScopedBeepCounter.h"
#include "tests/support/ui/ScopedMessageBoxResponder.h"
#include "tests/support/ui/WindowProbes.h"

namespace options_test {

using namespace calendar_test;

constexpr AllocationKind kMonth = AllocationKind::Month;
constexpr AllocationKind kUserDefined = AllocationKind::UserDefined;
constexpr AllocationKind kDay = AllocationKind::Day;
using enum AllocationState;

inline CalendarDateTime Date(int year, int month, int day)
{
    return CalendarDateTime::FromParts(year, month, day);
}

inline AllocationEntry Entry(AllocationKind kind, CalendarDateTime begin, CalendarDateTime end,
                      std::string title, AllocationState state = Added)
{
    return {begin, end, kind, std::move(title), state};
}

class OptionsDialogTest : public ::testing::Test {
protected:
    void AddStill(const std::string& name, const QColor& colour = Qt::gray)
    {
        folder_.AddStill(name, colour);
    }

    // Reads the calendar's data as the calendar starts (the data file with the allocations
    // given to Allocate, the stills, their allocations merged) and shows the window at noon of
    // the day.
    COptionsDialog& OpenOn(int year, int month, int day)
    {
        nowSeconds_ = SecondsFromLocal(year, month, day, 12).value();
        if (!dialog_) {
            if (!pending_.empty()) {
                DataFileContent content;
                for (const AllocationEntry& entry : pending_) content.allocations.Append(entry);
                folder_.WriteDataFile(content);
            }
            data_.Load();
            dialog_ = std::make_unique<COptionsDialog>(
                data_, QString::fromStdString(folder_.Folders().packs), nullptr,
                [this](const std::string& path, const QSize& cell, double ratio) {
                    ++decodes_;
                    return DecodeThumbnail(path, cell, ratio);
                });
        }
        dialog_->open();
        return *dialog_;
    }
    void Allocate(const AllocationEntry& entry) { pending_.push_back(entry); }
    // The calendar's allocations, as the window has left them.
    const AllocationList& Allocations() const { return data_.Allocations(); }

    // The window's controls, found as the user finds them: by their place in the template.
    QComboBox& Box() { return *FindControl<QComboBox>(*dialog_, CalendarIds::kPictureBox); }
    QAbstractButton& Button()
    {
        return *FindControl<QAbstractButton>(*dialog_, CalendarIds::kAllocateButton);
    }
    bool Checked(int radio) { return FindControl<QRadioButton>(*dialog_, radio)->isChecked(); }
    QString Field(int id) { return FindControl<QLineEdit>(*dialog_, id)->text(); }
    CCalendarGrid& Grid() { return *dialog_->findChild<CCalendarGrid*>(); }

    // What the user does: a picture chosen in the box with the keyboard, a period button or
    // 1022 clicked, a spin arrow clicked (+1 the upper one, -1 the lower one).
    void Choose(const QString& title) { ChooseInBox(Box(), title); }
    void ClickPeriod(int radio) { FindControl<QAbstractButton>(*dialog_, radio)->click(); }
    void ClickAllocate() { Button().click(); }
    void StepMonth(int direction) { ClickSpin(CalendarIds::kMonthSpin, direction); }
    void StepYear(int direction) { ClickSpin(CalendarIds::kYearSpin, direction); }
    void ClickSpin(int spinId, int direction)
    {
        auto* spin = FindControl<CHandScrollBar>(*dialog_, spinId);
        const int y = direction > 0 ? spin->height() / 4 : spin->height() * 3 / 4;
        QTest::mouseClick(spin, Qt::LeftButton, Qt::NoModifier, QPoint(spin->width() / 2, y));
    }
    // A click on day cell `index` of the compact grid (the 1st is cell 0), with the modifier
    // keys the user holds at that moment.
    void ClickCell(int index)
    {
        CCalendarGrid& grid = Grid();
        const QPoint point = grid.DayCellRect(index).center() - grid.pos();
        QTest::mouseClick(&grid, Qt::LeftButton, QGuiApplication::keyboardModifiers(), point);
    }
    void ClickDay(int day) { ClickCell(day - 1); }
    // Ctrl goes down in the window (its focus control takes the key), then the day is clicked.
    void CtrlClickDay(int day)
    {
        const ScopedHeldKeys control(Qt::ControlModifier, TypedInto());
        ClickDay(day);
    }
    // Ctrl pressed and released in the window, with nothing else.
    void PressCtrl() { const ScopedHeldKeys control(Qt::ControlModifier, TypedInto()); }
    QWidget* TypedInto() { return dialog_->focusWidget() ? dialog_->focusWidget() : dialog_.get(); }

    // Runs the event loop, as the window's own would run, until the shown month has all its
    // thumbnails; false if they do not come (the bound only keeps a broken loader from hanging
    // the test).
    bool WaitForThumbnails()
    {
        QTimer bound;
        bound.setSingleShot(true);
        bound.start(std::chrono::seconds(60));
        while (dialog_->ThumbnailsLoading() && bound.isActive()) {
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        return !dialog_->ThumbnailsLoading();
    }
    // The colour the window shows in the lower right of day cell `index`, away from its number.
    QColor CellColour(int index)
    {
        EXPECT_TRUE(WaitForThumbnails());
        const QRect cell = Grid().DayCellRect(index);
        return dialog_->grab().toImage().pixelColor(cell.bottomRight() - QPoint(5, 5));
    }
    std::string Stills() const { return folder_.Folders().stills; }
    bool StillExists(const std::string& name) const
    {
        return std::filesystem::exists(Stills() + name);
    }

    CalendarTestFolder folder_;
    std::int64_t nowSeconds_ = 0;
    ScopedClockOverride clock_{[this] { return WallTime{std::chrono::seconds{nowSeconds_}}; }};
    ScopedMessageBoxResponder boxes_;
    ScopedBeepCounter beeps_;
    CalendarData data_{folder_.Folders()};
    std::vector<AllocationEntry> pending_;
    // Thumbnail decodes the window has run; counted on its worker threads.
    std::atomic<int> decodes_ = 0;
    std::unique_ptr<COptionsDialog> dialog_;
};

}  // namespace options_test
