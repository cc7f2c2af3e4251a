/*
 * Keeps one icon in the desktop's system tray and turns Qt's activation reasons into its own
 * events. AddIcon connects the icon to Notify, which emits the event and then has
 * HandleNotification open the menu or bring the owner forward. One id marks the notifications and
 * also selects the menu resource, and enabled_ gates changes and removal.
 */
#include "calendar/mainwindow/CSystemTray.h"

#include <QCursor>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QWidget>

#include "platform/ui/DisplayMetrics.h"
#include "platform/ui/PopupMenu.h"
#include "resources/Resources.h"

CSystemTray::CSystemTray(QObject* parent) : QObject(parent) {}

CSystemTray::~CSystemTray() { DeleteIcon(); }

bool CSystemTray::AddIcon(QWidget* owner, const QString& tooltip, const QIcon& icon, int id)
{
    owner_ = owner;
    id_ = id;
    icon_ = icon;
    tip_ = tooltip;
    // Without a tray the members above are still set, but enabled_ is false, so ChangeIcon,
    // ChangeTip and DeleteIcon do nothing.
    if (!IsSystemTrayAvailable()) return enabled_ = false;
    trayIcon_ = std::make_unique<QSystemTrayIcon>(icon);
    trayIcon_->setToolTip(tooltip);
    connect(trayIcon_.get(), &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if (reason == QSystemTrayIcon::Context) return Notify(Event::RightButtonUp);
                if (reason == QSystemTrayIcon::DoubleClick) return Notify(Event::LeftDoubleClick);
                Notify(Event::Other);
            });
    trayIcon_->show();
    return enabled_ = true;
}

bool CSystemTray::ChangeIcon(const QIcon& icon)
{
    if (!enabled_) return false;
    icon_ = icon;
    if (trayIcon_) trayIcon_->setIcon(icon);
    return true;
}

void CSystemTray::ChangeTip(const QString& text)
{
    if (!enabled_) return;
    tip_ = text;
    if (trayIcon_) trayIcon_->setToolTip(text);
}

void CSystemTray::DeleteIcon()
{
    // The destructor comes here too; after an earlier DeleteIcon it stops at this test.
    if (!enabled_) return;
    DiscardMenu();
    if (trayIcon_) trayIcon_->hide();
    trayIcon_.reset();
    enabled_ = false;
}

void CSystemTray::Notify(Event event)
{
    emit notified(id_, event);
    HandleNotification(id_, event);
}

// Returns 1 for its own id even when the event has no action, such as Other, and 0 for a different
// id.
int CSystemTray::HandleNotification(int id, Event event)
{
    if (id != id_) return 0;
    if (event == Event::RightButtonUp) ShowMenu();
    if (event == Event::LeftDoubleClick) ShowOwner();
    return 1;
}

void CSystemTray::ShowMenu()
{
    const auto items = LoadMenuResource(id_);
    if (items.empty()) return;
    DiscardMenu();
    openMenu_ = BuildPopupMenu(items, nullptr,
                               [this](int command) { emit commandChosen(command); });
    // The first item is the default one, whatever the table says.
    const auto actions = openMenu_->actions();
    if (!actions.isEmpty()) openMenu_->setDefaultAction(actions.first());
    if (owner_) owner_->activateWindow();
    // popup() returns at once, so the menu has to live on in openMenu_ after this call.
    openMenu_->popup(QCursor::pos());
}

// A right-click can come while a command of the previous menu still runs (the About box it
// opened is modal): that menu closes now and goes once its handler has returned, not under it.
void CSystemTray::DiscardMenu()
{
    if (!openMenu_) return;
    QMenu* menu = openMenu_.release();
    menu->hide();
    menu->deleteLater();
}

void CSystemTray::ShowOwner()
{
    if (!owner_) return;
    owner_->show();
    // show() alone would leave a minimised window minimised.
    owner_->showNormal();
    owner_->raise();
    owner_->activateWindow();
}
