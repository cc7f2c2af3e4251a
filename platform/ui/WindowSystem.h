#pragma once

// What the windowing system lets a program do with its own top-level windows. Under X11 a
// program places its windows and brings them forward itself. A Wayland compositor places every
// window, keeps a window's place when it changes size, and gives the focus only to a window
// that shows an activation token from the desktop (a launcher, a click in another window of
// the program). Tests set placement through the seam.

#include <QSize>
#include <QString>

#include "platform/base/Seam.h"

class QWidget;

struct ClientPlacesWindowsTag;
using ClientPlacesWindowsSeam = Seam<ClientPlacesWindowsTag, bool()>;

// False under Wayland: a move of a top-level window is ignored there.
bool ClientPlacesWindows();

// The token the desktop gave this process for bringing a window forward (Wayland's
// XDG_ACTIVATION_TOKEN, else X11's startup id); empty when it gave none.
QString StartActivationToken();

// Makes `token` the one the next activation of a window uses: a second start hands the running
// copy its own token, which the compositor accepts where it would refuse the running copy.
// An empty token changes nothing.
void UseActivationToken(const QString& token);

// Gives top-level `window` the size `size` in window pixels, which the user cannot change. The
// size is also the window's base size: at a fractional scale Qt asks the window manager to
// resize in steps of a window pixel's device pixels counted from 0 (steps of 2 at 150 percent),
// and one that keeps to the steps (openbox) would take a device pixel off an odd width or height
// at every resize.
void SetFixedWindowSize(QWidget& window, const QSize& size);
