// The displayed date of the main window: the spin arrows, the days of the grid, the month picker
// and Today, each ending in the picture of the day for the new date.

#include <QGuiApplication>
#include <QLabel>
#include <QScopedValueRollback>

#include "calendar/ui/mainwindow/CCalendarDlg.h"
#include "calendar/core/navigation/ShownDate.h"
#include "calendar/ui/controls/CMonthPicker.h"
#include "calendar/ui/mainwindow/CalendarAppServices.h"
#include "calendar/ui/mainwindow/DateTitle.h"
#include "calendar/ui/controls/HandControls.h"
#include "platform/base/Clock.h"
#include "platform/ui/Accessibility.h"
#include "platform/ui/Beep.h"
#include "platform/ui/Cursors.h"
#include "platform/ui/ShellOpen.h"
#include "resources/ResourceIds.h"
#include "shared/controls/CTextPopup.h"

void CCalendarDlg::ConnectNavigation()
{
    connect(grid_, &CCalendarGrid::dayClicked, this, [this](int day) { SelectDay(day); });
    connect(grid_, &CCalendarGrid::nextMonthCellClicked, this, [this] { StepMonth(+1); });
    connect(grid_, &CCalendarGrid::dateRequested, this,
            [this](int year, int month, int day) { GoToDate(year, month, day); });
    // A listener hears the shown date with its picture's title as the focus reaches its cell.
    grid_->SetCellDescription([this](const CalendarDateTime& date) {
        return date == DisplayedDate() ? pictureTitle_->text() : QString();
    });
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
    if (goToToday) shown_ = ShownDate::Nearest(LocalNow());
    const CalendarDateTime date = shown_.ToDateTime();
    setWindowTitle(WindowTitleForDate(date));

    setUpdatesEnabled(false);
    // The fields first: a listener hears the spins' new values, then the grid's focused day.
    monthSpin_->ShowValue(shown_.Month(), QString::fromLatin1(EnglishMonthName(shown_.Month())));
    yearSpin_->ShowValue(shown_.Year(), QString::number(shown_.Year()));
    grid_->SetDate(date);
    grid_->InvalidateForNewMonth(shown_.Day());
    setUpdatesEnabled(true);

    ShowChoiceTellingDate(pictureOfDay_.ForDate(date));
}

// Where the focus stays on a spin or on Today, the focused object cannot speak the date it shows
// (a screen reader hears a spin's new value, and nothing of a button pressed): the text of the
// day, which it speaks as the text shows, tells the date first; a day without a text tells it
// alone.
void CCalendarDlg::ShowChoiceTellingDate(const DayChoice& choice)
{
    const bool focusStaysSilent =
        SpinHasFocus() || Control(CalendarIds::kTodayButton)->hasFocus();
    ShowChoice(choice);
    DescribeShownDate();
    if (!focusStaysSilent) return;
    if (choice.text.action == TextOfDayChange::Action::Show) {
        textPopup_->setAccessibleName(ShownDateReading() + QStringLiteral(". ") +
                                      textPopup_->accessibleName());
    } else {
        Announce(this, ShownDateReading());
    }
}

QString CCalendarDlg::ShownDateReading() const
{
    const QString date = grid_->CellName(shown_.Day() - 1);
    const QString title = pictureTitle_->text();
    return title.isEmpty() ? date : date + QStringLiteral(", ") + title;
}

// The spins tell the date they show: a listener hears it as the focus reaches one, as after a
// month taken in the picker opened from it.
void CCalendarDlg::DescribeShownDate()
{
    const QString reading = ShownDateReading();
    monthSpin_->setAccessibleDescription(reading);
    yearSpin_->setAccessibleDescription(reading);
}

void CCalendarDlg::ShowDateOrBeep(const std::optional<ShownDate>& date)
{
    if (!date) return Beep();
    shown_ = *date;
    ShowDate(false);
}

// A click on the arrows does not focus them, so a focused spin is stepping by its keys.
bool CCalendarDlg::SpinHasFocus() const { return monthSpin_->hasFocus() || yearSpin_->hasFocus(); }

void CCalendarDlg::StepMonth(int direction)
{
    const QScopedValueRollback keys(keyMoveKeepsFocus_, keyMoveKeepsFocus_ || SpinHasFocus());
    ShowDateOrBeep(shown_.MonthsLater(direction));
}

void CCalendarDlg::StepYear(int direction)
{
    const QScopedValueRollback keys(keyMoveKeepsFocus_, keyMoveKeepsFocus_ || SpinHasFocus());
    ShowDateOrBeep(shown_.YearsLater(direction));
}

void CCalendarDlg::SelectDay(int day)
{
    if (day == shown_.Day()) return;
    const std::optional<ShownDate> date = shown_.WithDay(day);
    if (!date) return;
    shown_ = *date;
    // The same month: the grid moves its selection only.
    grid_->SetDate(DisplayedDate());
    ShowChoice(pictureOfDay_.ForDate(DisplayedDate()));
    DescribeShownDate();
}

void CCalendarDlg::GoToDate(int year, int month, int day)
{
    const QScopedValueRollback keys(keyMoveKeepsFocus_, true);
    const std::optional<ShownDate> date = ShownDate::Of(year, month, day);
    if (date && date->YearAndMonth() == shown_.YearAndMonth()) return SelectDay(day);
    ShowDateOrBeep(date);
}

bool CCalendarDlg::DisplaysToday() const
{
    const CalendarDateTime today = LocalNow();
    return ShownDate::Of(today.Year(), today.Month(), today.Day()) == shown_;
}

void CCalendarDlg::OnToday(bool controlHeld)
{
    if (controlHeld) return OpenYearDocument();
    if (!DisplaysToday()) {
        grid_->InvalidateCell(shown_.Day() - 1);
        return ShowDate(true);
    }
    // Today once more: another text for the same picture, or another random picture.
    ShowChoiceTellingDate(pictureOfDay_.Again(DisplayedDate()));
}

void CCalendarDlg::OpenMonthPicker(QWidget* spinArrow)
{
    // Opened by the keys of a focused spin, the focus goes back to the spin after the choice.
    const bool byKeys = spinArrow->hasFocus();
    CMonthPicker* picker = CMonthPicker::OpenBelow(spinArrow, this, shown_.YearAndMonth());
    connect(picker, &CMonthPicker::monthChanged, this, [this, picker, byKeys] {
        const QScopedValueRollback keys(keyMoveKeepsFocus_, byKeys);
        shown_ = shown_.InMonth(picker->Chosen());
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
