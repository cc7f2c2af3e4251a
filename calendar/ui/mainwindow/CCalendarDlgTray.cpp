// The main window's side of the tray icon: the day icon with its tooltip, the icon's menu and
// clicks, and hiding behind the icon on minimise. The window's run goes on while it is hidden
// there.

#include <QEventLoop>

#include "calendar/ui/mainwindow/CCalendarDlg.h"
#include "calendar/ui/mainwindow/CSystemTray.h"
#include "platform/base/Clock.h"
#include "resources/ResourceIds.h"
#include "resources/Resources.h"

namespace {

const QString kTrayTip = QStringLiteral("Dovrin");

}  // namespace

void CCalendarDlg::AddTrayIcon()
{
    using namespace CalendarIds;
    tray_ = new CSystemTray(this);
    // Where the desktop has no notification area the calendar runs without the icon, and
    // minimising leaves the window minimised (see OnUserMinimised). A notification area that
    // starts later (the calendar in the session's autostart, the panel after it) gets the icon
    // at the next tick of the day timer (OnTimer).
    tray_->AddIcon(this, kTrayTip, LoadIconResource(DayIconId(LocalNow().Day())), kTrayIconId);
    // Every mouse event over the icon first brings the day icon up to date, as timer 0 does.
    connect(tray_, &CSystemTray::notified, this, [this] { OnTimer(kDayTimer); });
    connect(tray_, &CSystemTray::commandChosen, this, [this](int command) { OnCommand(command); });
    connect(tray_, &CSystemTray::menuOpening, this,
            [this](QMenu* menu) { PrepareBackgroundItems(*menu); });
    connect(this, &CCalendarDlg::DayIconChanged, this, [this](const QIcon& icon) {
        tray_->ChangeIcon(icon);
        tray_->ChangeTip(kTrayTip);
    });
}

void CCalendarDlg::OnUserMinimised()
{
    SaveDataFile();
    // Behind the tray icon, which is then the way back; without one the window stays minimised,
    // where the desktop can still bring it back. Asked at every minimise: the panel that holds
    // the icon may have gone since the start.
    if (tray_ && tray_->IsShown()) hide();
}

int CCalendarDlg::exec()
{
    // QDialog's own run ends as soon as its window is hidden; this one goes on while the window
    // waits behind the tray icon, and ends when the window is closed (done()).
    QEventLoop loop;
    connect(this, &QDialog::finished, &loop, &QEventLoop::quit);
    show();
    loop.exec(QEventLoop::DialogExec);
    return result();
}
