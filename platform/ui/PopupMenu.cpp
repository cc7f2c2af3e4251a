/*
 * Builds a QMenu from resource items, shows and discards it, and gives the keyboard a way to ask
 * for a context menu. An item's command id goes both into its action's data, where FindMenuCommand
 * looks, and into the handler that calls onCommand.
 */
#include "platform/ui/PopupMenu.h"

#include <QApplication>
#include <QContextMenuEvent>

std::unique_ptr<QMenu> BuildPopupMenu(const std::vector<MenuItemResource>& items, QWidget* parent,
                                      std::function<void(int)> onCommand)
{
    auto menu = std::make_unique<QMenu>(parent);
    for (const MenuItemResource& item : items) {
        if (item.isSeparator) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(item.text);
        action->setData(item.commandId);
        // Only checked items become checkable; the others stay plain actions that a click does not
        // toggle.
        if (item.isChecked) {
            action->setCheckable(true);
            action->setChecked(true);
        }
        if (item.isDefault) menu->setDefaultAction(action);
        QObject::connect(action, &QAction::triggered, menu.get(),
                         [onCommand, command = item.commandId] {
                             if (onCommand) onCommand(command);
                         });
    }
    return menu;
}

void DiscardPopupMenu(std::unique_ptr<QMenu>& menu)
{
    if (!menu) return;
    // The caller's pointer is emptied at once, but the menu lives until the event loop deletes it,
    // so a handler of this very menu may discard it.
    QMenu* old = menu.release();
    old->hide();
    old->deleteLater();
}

void PopUpMenu(QMenu& menu, const QPoint& globalPos, MenuRequest request)
{
    menu.popup(globalPos);
    // From the keyboard, the first usable item is highlighted so that Enter has something to act
    // on.
    if (request != MenuRequest::Keyboard) return;
    for (QAction* action : menu.actions()) {
        if (!action->isSeparator() && action->isEnabled() && action->isVisible()) {
            return menu.setActiveAction(action);
        }
    }
}

QAction* FindMenuCommand(const QMenu& menu, int commandId)
{
    for (QAction* action : menu.actions()) {
        if (!action->isSeparator() && action->data().toInt() == commandId) return action;
    }
    return nullptr;
}

bool IsContextMenuShortcut(const QKeyEvent& event)
{
    // An exact match: Ctrl+Shift+F10 does not count.
    return event.key() == Qt::Key_F10 && event.modifiers() == Qt::ShiftModifier;
}

void SendKeyboardContextMenu(QWidget* window)
{
    QWidget* target = window->focusWidget();
    // With no focus widget in this window, the window itself gets the request.
    if (!target || target->window() != window) target = window;
    const QPoint centre = target->rect().center();
    QContextMenuEvent request(QContextMenuEvent::Keyboard, centre, target->mapToGlobal(centre));
    QApplication::sendEvent(target, &request);
}
