#pragma once

// A popup menu made from a menu resource: each action carries its command number as data(),
// the default item is bold, and choosing an item calls onCommand with its number.

#include <QKeyEvent>
#include <QMenu>
#include <functional>
#include <memory>
#include <vector>

#include "resources/Resources.h"

std::unique_ptr<QMenu> BuildPopupMenu(const std::vector<MenuItemResource>& items, QWidget* parent,
                                      std::function<void(int)> onCommand);

// Closes a menu now and deletes it once control is back in the event loop: the command it is
// running (a modal box, say) may still be on the stack. Nothing when there is none.
void DiscardPopupMenu(std::unique_ptr<QMenu>& menu);

// Opens the menu at the point. Asked for by the keyboard, its first item is chosen at once, as
// the arrow keys would choose it, so that a screen reader speaks it and Enter takes it.
enum class MenuRequest { Mouse, Keyboard };
void PopUpMenu(QMenu& menu, const QPoint& globalPos, MenuRequest request);

// The action of a command in a menu made by BuildPopupMenu, or nullptr.
QAction* FindMenuCommand(const QMenu& menu, int commandId);

// Shift+F10: the keyboard's way to a context menu besides the Menu key (which the platform
// turns into a context menu request of its own).
bool IsContextMenuShortcut(const QKeyEvent& event);
// The keyboard's context menu request for the focused control of `window` (the window itself
// when no control of it has the focus), at the control's centre. Like any context menu request
// it goes up to the window when the control takes none.
void SendKeyboardContextMenu(QWidget* window);
