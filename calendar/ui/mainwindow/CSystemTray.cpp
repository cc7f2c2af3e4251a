#include "calendar/ui/mainwindow/CSystemTray.h"

#include <QCursor>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QWidget>

#include "platform/ui/DisplayMetrics.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/WindowSystem.h"
#include "resources/Resources.h"

CSystemTray::CSystemTray(QObject* parent) : QObject(parent) {}

CSystemTray::~CSystemTray() { DeleteIcon(); }

bool CSystemTray::AddIcon(QWidget* owner, const QString& tooltip, const QIcon& icon, int id)
{
    owner_ = owner;
    id_ = id;
    icon_ = icon;
    tip_ = tooltip;
    return ShowIconIfTrayAppeared();
}

bool CSystemTray::ShowIconIfTrayAppeared()
{
    if (!enabled_ && owner_ && IsSystemTrayAvailable()) ShowIcon();
    return enabled_;
}

// Panels that speak StatusNotifierItem (KDE Plasma, GNOME's AppIndicator extension) report a
// click only as a trigger, never as a double-click: both bring the owner back.
void CSystemTray::ShowIcon()
{
    trayIcon_ = std::make_unique<QSystemTrayIcon>(icon_, this);
    trayIcon_->setToolTip(tip_);
    // Under Wayland the calendar knows neither where the pointer is nor where the icon sits, so
    // the panel draws the menu itself, at the icon, from the menu given here.
    if (!ClientPlacesWindows()) {
        hostMenu_ = BuildMenu();
        if (hostMenu_) {
            connect(hostMenu_.get(), &QMenu::aboutToShow, this,
                    [this] { emit menuOpening(hostMenu_.get()); });
            trayIcon_->setContextMenu(hostMenu_.get());
        }
    }
    connect(trayIcon_.get(), &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                switch (reason) {
                case QSystemTrayIcon::Context: return Notify(Event::RightButtonUp);
                case QSystemTrayIcon::Trigger: return Notify(Event::LeftClick);
                case QSystemTrayIcon::DoubleClick: return Notify(Event::LeftDoubleClick);
                default: return Notify(Event::Other);
                }
            });
    trayIcon_->show();
    enabled_ = true;
}

bool CSystemTray::IsShown() const
{
    return enabled_ && trayIcon_->isVisible() && IsSystemTrayAvailable();
}

bool CSystemTray::ChangeIcon(const QIcon& icon)
{
    icon_ = icon;
    if (!enabled_) return false;
    trayIcon_->setIcon(icon);
    return true;
}

void CSystemTray::ChangeTip(const QString& text)
{
    tip_ = text;
    if (enabled_) trayIcon_->setToolTip(text);
}

void CSystemTray::DeleteIcon()
{
    owner_ = nullptr;  // deleted for good: no later notification area brings it back
    if (!enabled_) return;
    DiscardPopupMenu(openMenu_);
    trayIcon_->hide();
    trayIcon_.reset();
    hostMenu_.reset();
    enabled_ = false;
}

void CSystemTray::Notify(Event event)
{
    emit notified(id_, event);
    HandleNotification(id_, event);
}

int CSystemTray::HandleNotification(int id, Event event)
{
    if (id != id_) return 0;
    if (event == Event::RightButtonUp) ShowMenu();
    if (event == Event::LeftClick || event == Event::LeftDoubleClick) ShowOwner();
    return 1;
}

std::unique_ptr<QMenu> CSystemTray::BuildMenu()
{
    const auto items = LoadMenuResource(id_);
    if (items.empty()) return nullptr;
    auto menu = BuildPopupMenu(items, nullptr, [this](int command) { emit commandChosen(command); });
    // The first item is the default one, whatever the table says.
    const auto actions = menu->actions();
    if (!actions.isEmpty()) menu->setDefaultAction(actions.first());
    return menu;
}

void CSystemTray::ShowMenu()
{
    // A right-click can come while a command of the previous menu still runs (the About box it
    // opened is modal): that menu closes now and goes once its handler has returned.
    DiscardPopupMenu(openMenu_);
    openMenu_ = BuildMenu();
    if (!openMenu_) return;
    emit menuOpening(openMenu_.get());
    if (owner_) owner_->activateWindow();
    openMenu_->popup(QCursor::pos());
}


void CSystemTray::ShowOwner()
{
    if (!owner_) return;
    owner_->show();
    owner_->showNormal();
    owner_->raise();
    owner_->activateWindow();
}
