// The displayed date of the main window: the spin arrows, the days of the grid, the month picker
// and Today, each ending in the picture of the day for the new date.

#include <QGuiApplication>
#include <QScopedValueRollback>
#include <algorithm>

#include "calendar/ui/mainwindow/CCalendarDlg.h"
#include "calendar/ui/controls/CMonthPicker.h"
#include "calendar/ui/mainwindow/CalendarAppServices.h"
#include "calendar/ui/mainwindow/DateTitle.h"
#include "calendar/ui/controls/HandControls.h"
#include "calendar/ui/controls/MonthStep.h"
#include "platform/base/Clock.h"
#include "platform/ui/Beep.h"
#include "platform/ui/Cursors.h"
#include "platform/ui/ShellOpen.h"

void CCalendarDlg::ConnectNavigation()
{
    connect(grid_, &CCalendarGrid::dayClicked, this, [this](int day) { SelectDay(day); });
    connect(grid_, &CCalendarGrid::nextMonthCellClicked, this, [this] { StepMonth(+1); });
    connect(grid_, &CCalendarGrid::dateRequested, this,
            [this](int year, int month, int day) { GoToDate(year, month, day); });
    connect(monthSpin_, &CHandScrollBar::lineUp, this, [this] { StepMonth(+1); });
    connect(monthSpin_, &CHandScrollBar::lineDown, this, [this] { StepMonth(-1); });
    connect(yearSpin_, &CHandScrollBar::lineUp, this, [this] { StepYear(+1); });
    connect(yearSpin_, &CHandScrollBar::lineDown, this, [this] { StepYear(-1); });
    connect(monthSpin_, &CHandScrollBar::pickerRequested, this,
            [this] { OpenMonthPicker(monthSpin_); });
    connect(yearSpin_, &CHandScrollBar::pickerRequested, this,
            [this] { OpenMonthPicker(yearSpin_); });
}

void CCalendarDlg::ShowDate(bool goToToday)
{
    if (goToToday) {
        const CalendarDateTime now = LocalNow();
        displayedDate_ = now.DateOnly();
        displayedMonth_ = now.Month() - 1;
        displayedYear_ = now.Year();
    }
    // A 31st becomes the last day of a shorter month.
    const int day = std::min(displayedDate_.Day(),
                             CalendarDateTime::DaysInMonth(displayedYear_, displayedMonth_ + 1));
    displayedDate_ = CalendarDateTime::FromParts(displayedYear_, displayedMonth_ + 1, day);
    setWindowTitle(WindowTitleForDate(displayedDate_));

    setUpdatesEnabled(false);
    // The fields first: a listener hears the spins' new values, then the grid's focused day.
    monthField_->setText(EnglishMonthName(displayedMonth_));
    yearField_->setText(QString::number(displayedYear_));
    grid_->SetDate(displayedDate_);
    grid_->InvalidateForNewMonth(day);
    setUpdatesEnabled(true);

    ShowChoice(pictureOfDay_.ForDate(displayedDate_));
}

void CCalendarDlg::StepMonth(int direction)
{
    const auto next = MonthAfterStep({displayedYear_, displayedMonth_}, direction);
    if (!next) return Beep();
    displayedYear_ = next->year;
    displayedMonth_ = next->month;
    ShowDate(false);
}

void CCalendarDlg::StepYear(int direction)
{
    const auto next = YearAfterStep({displayedYear_, displayedMonth_}, direction);
    if (!next) return Beep();
    displayedYear_ = next->year;
    ShowDate(false);
}

void CCalendarDlg::SelectDay(int day)
{
    const int oldDay = displayedDate_.Day();
    if (day == oldDay) return;
    const CalendarDateTime date = CalendarDateTime::FromParts(displayedYear_, displayedMonth_ + 1, day);
    if (!date.IsValid()) return;
    displayedDate_ = date;
    grid_->MoveSelection(day - 1, oldDay - 1);
    ShowChoice(pictureOfDay_.ForDate(displayedDate_));
}

void CCalendarDlg::GoToDate(int year, int month, int day)
{
    const QScopedValueRollback keys(keyMoveInGrid_, true);
    if (year == displayedYear_ && month == displayedMonth_ + 1) return SelectDay(day);
    if (year < kFirstShownYear || year > kLastShownYear) return Beep();
    displayedYear_ = year;
    displayedMonth_ = month - 1;
    displayedDate_ = CalendarDateTime::FromParts(year, month, day);
    ShowDate(false);
}

bool CCalendarDlg::DisplaysToday() const
{
    const CalendarDateTime today = LocalNow().DateOnly();
    return today.Year() == displayedDate_.Year() && today.Month() == displayedDate_.Month() &&
           today.Day() == displayedDate_.Day();
}

void CCalendarDlg::OnToday(bool controlHeld)
{
    if (controlHeld) return OpenYearDocument();
    if (!DisplaysToday()) {
        grid_->InvalidateCell(displayedDate_.Day() - 1);
        return ShowDate(true);
    }
    // Today once more: another text for the same picture, or another random picture.
    ShowChoice(pictureOfDay_.Again(displayedDate_));
}

void CCalendarDlg::OpenMonthPicker(QWidget* spinArrow)
{
    CMonthPicker* picker = CMonthPicker::OpenBelow(spinArrow, this, displayedYear_, displayedMonth_);
    connect(picker, &CMonthPicker::monthChanged, this, [this](int year, int month) {
        displayedYear_ = year;
        displayedMonth_ = month;
        ShowDate(false);
    });
}

// The linked picture of the data file opens its link.
void CCalendarDlg::OnLeftButtonUp(const QPoint& point)
{
    if (linkedPicture_.Contains(point)) OpenLinkedPicture();
}

void CCalendarDlg::OpenLinkedPicture()
{
    if (!linkedPicture_.IsPresent() || data_.Content().linkedPictureLink.empty()) return;
    const ScopedWaitCursor wait;
    ShellOpen({QString::fromStdString(data_.Content().linkedPictureLink),
               QString::fromStdString(app_.Folders().html)});
}
