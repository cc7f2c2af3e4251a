#pragma once

// The calendar's icon in the notification area: today's day icon, the tooltip, the menu with
// About, Open and Exit, and a click or double-click that brings the main window back. Where the
// desktop has no notification area yet, the icon waits for one (ShowIconIfTrayAppeared).

#include <QIcon>
#include <QObject>
#include <QString>
#include <memory>

class QMenu;
class QSystemTrayIcon;
class QWidget;

class CSystemTray : public QObject {
    Q_OBJECT
public:
    enum class Event { RightButtonUp, LeftClick, LeftDoubleClick, Other };

    explicit CSystemTray(QObject* parent = nullptr);
    ~CSystemTray() override;

    // Shows the icon for the owner window; fails (and stays disabled) where the desktop has no
    // notification area, and then waits for one.
    bool AddIcon(QWidget* owner, const QString& tooltip, const QIcon& icon, int id);
    // A notification area that started after the icon was added gets the icon now. True when
    // the icon is enabled, before or now.
    bool ShowIconIfTrayAppeared();
    // While the icon waits for a notification area they only change what it will show (false
    // and nothing shown for ChangeIcon).
    bool ChangeIcon(const QIcon& icon);
    void ChangeTip(const QString& text);
    void DeleteIcon();

    // 0 when the notification is not for this icon, else 1. A right-button release opens the
    // icon's menu at the pointer (under Wayland the panel draws the menu itself, and a
    // right-button release reaches the calendar only from a panel that cannot); a click or a double-click shows and restores the owner.
    int HandleNotification(int id, Event event);

    // The icon is in a notification area at this moment, so it can bring the owner back: the
    // desktop still has the area (its host may have gone since the icon was added).
    bool IsShown() const;

signals:
    // Every mouse event over the icon, before it is handled: the owner refreshes the day icon.
    void notified(int id, CSystemTray::Event event);
    // A command of the icon's menu, for the owner window.
    void commandChosen(int commandId);
    // The icon's menu is about to open: the owner sets the state of its items.
    void menuOpening(QMenu* menu);

private:
    // A mouse event over the icon, as the desktop reports it: notified(), then the handling.
    void Notify(Event event);
    void ShowIcon();
    std::unique_ptr<QMenu> BuildMenu();
    void ShowMenu();
    void ShowOwner();

    QWidget* owner_ = nullptr;
    // The menu the panel draws (under Wayland); it outlives the icon that refers to it.
    std::unique_ptr<QMenu> hostMenu_;
    // A child of this object while enabled, so the desktop's icon can be found among them.
    std::unique_ptr<QSystemTrayIcon> trayIcon_;
    std::unique_ptr<QMenu> openMenu_;
    QIcon icon_;
    QString tip_;
    int id_ = 0;
    bool enabled_ = false;
};
