// The main window's side of the desktop background: the two items of the context and tray
// menus, and today's picture at the start, after midnight and after the Options window (see
// DesktopBackgroundKeeper).

#include <QAction>
#include <QMenu>

#include "calendar/ui/mainwindow/CCalendarDlg.h"
#include "calendar/ui/mainwindow/DesktopBackgroundKeeper.h"
#include "platform/base/Clock.h"
#include "platform/ui/PopupMenu.h"
#include "resources/ResourceIds.h"

std::optional<std::string> CCalendarDlg::StillShownForToday() const
{
    if (!DisplaysToday() || pictureOfDay_.CurrentStill().empty()) return std::nullopt;
    return pictureOfDay_.CurrentStill();
}

void CCalendarDlg::SetShownStillAsBackground()
{
    const std::string& still = pictureOfDay_.CurrentStill();
    if (!still.empty()) background_->SetStill(still);
}

void CCalendarDlg::ToggleBackgroundEveryDay()
{
    background_->SetEveryDay(!background_->EveryDay(), LocalNow().DateOnly(),
                             StillShownForToday());
}

void CCalendarDlg::PrepareBackgroundItems(QMenu& menu) const
{
    if (QAction* set = FindMenuCommand(menu, CalendarIds::kSetBackgroundCommand)) {
        set->setEnabled(!pictureOfDay_.CurrentStill().empty());
    }
    if (QAction* everyDay = FindMenuCommand(menu, CalendarIds::kBackgroundEveryDayCommand)) {
        everyDay->setCheckable(true);
        everyDay->setChecked(background_->EveryDay());
    }
}
