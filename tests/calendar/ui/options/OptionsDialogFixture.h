#pragma once

// An Options window on a test program folder, with the clock, message boxes and beeps in the
// test's hands.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "calendar/ui/controls/CCalendarGrid.h"
#include "calendar/core/media/StillCollection.h"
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

    // Scans the stills, merges their allocations and shows the window at noon of the day.
    COptionsDialog& OpenOn(int year, int month, int day)
    {
        nowSeconds_ = SecondsFromLocal(year, month, day, 12).value();
        if (!dialog_) {
            stills_.ScanStills();
            dialog_ = std::make_unique<COptionsDialog>(
                stills_, QString::fromStdString(folder_.Folders().packs), nullptr,
                [this](const std::string& path, const QSize& cell, double ratio) {
                    ++decodes_;
                    return DecodeThumbnail(path, cell, ratio);
                });
            for (const AllocationEntry& entry : pending_) dialog_->Allocations().Append(entry);
            dialog_->Allocations().MergeStillAllocations(stills_);
        }
        dialog_->open();
        return *dialog_;
    }
    void Allocate(const AllocationEntry& entry) { pending_.push_back(entry); }

    QComboBox& Box() { return *static_cast<QComboBox*>(dialog_->Control(CalendarIds::kPictureBox)); }
    QWidget& Button() { return *dialog_->Control(CalendarIds::kAllocateButton); }
    bool Checked(int radio)
    {
        return static_cast<QRadioButton*>(dialog_->Control(radio))->isChecked();
    }
    QString Field(int id) { return static_cast<QLineEdit*>(dialog_->Control(id))->text(); }
    void Choose(const QString& title)
    {
        const int index = Box().findText(title, Qt::MatchExactly | Qt::MatchCaseSensitive);
        Box().setCurrentIndex(index);
        dialog_->OnPictureChosen(index);
    }
    // A press on day cell `index` of the compact grid, as the mouse gives it.
    void PressCell(int index, Qt::KeyboardModifiers keys = Qt::NoModifier)
    {
        CCalendarGrid& grid = dialog_->Grid();
        const QPointF point = grid.DayCellRect(index).center() - grid.pos();
        QMouseEvent press(QEvent::MouseButtonPress, point, grid.mapToGlobal(point), Qt::LeftButton,
                          Qt::LeftButton, keys);
        QApplication::sendEvent(&grid, &press);
    }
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
        const QRect cell = dialog_->Grid().DayCellRect(index);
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
    StillCollection stills_{folder_.Folders().stills};
    std::vector<AllocationEntry> pending_;
    // Thumbnail decodes the window has run; counted on its worker threads.
    std::atomic<int> decodes_ = 0;
    std::unique_ptr<COptionsDialog> dialog_;
};

}  // namespace options_test
