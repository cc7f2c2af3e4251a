#pragma once

// The picture of the day as the desktop's background. The desktop gets a copy of the picture
// (BackgroundCopy.h), which is handed over in the first way that works (BackgroundWays.cpp):
//   - on a desktop with a tool of its own, that tool first and then the desktop portal
//     (PortalBackground.h): xfconf-query for Xfce, swaymsg for sway, gsettings for Cinnamon and
//     MATE, plasma-apply-wallpaperimage for KDE Plasma;
//   - on GNOME (and Unity, Pantheon and Budgie, which show GNOME's keys) and in a sandbox, the
//     portal first and then gsettings;
//   - on any other desktop, the portal and then, on a bare X window manager, feh --bg-fill.
// feh is left out on the named desktops and in Wayland sessions: they cover, or never show, the
// X root window that feh paints, so it would report success while nothing changes. A tool's way
// counts only once the desktop's setting reads the new copy back (ToolBackgrounds.h). When the
// user declines the portal's permission, no other way is tried.
// Once a way has taken the new copy, the earlier copies go, except any that a setting of this
// desktop still names, and all of them while a setting that cannot be read may name one; when
// nothing took it, the new copy goes unless a setting names it, and the old ones stay.
// Tests replace the whole service through DesktopBackgroundSeam.

#include <QDBusConnection>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/base/Seam.h"

class BackgroundWay;
class QObject;

// What the service needs to know of the session it runs in.
struct DesktopEnvironment {
    QString currentDesktop;   // XDG_CURRENT_DESKTOP: desktop names, separated by ':'
    QStringList searchPath;   // the folders of PATH, where the desktops' tools are looked up
    bool wayland = false;     // a Wayland session (WAYLAND_DISPLAY or XDG_SESSION_TYPE)
    bool sandboxed = false;   // in a Flatpak or Snap sandbox
    std::optional<QDBusConnection> sessionBus;  // where the portal is asked; none: no bus
    int waitLimitMs = 60000;  // how long one way may take before it counts as failed

    // The environment of this process and its session bus.
    static DesktopEnvironment OfThisProcess();
};

struct DesktopBackgroundRequest {
    QString picture;     // the file whose copy the desktop shows
    QString copyFolder;  // where the copies are kept
    // The window a permission dialog of the portal belongs to ("x11:<id>"); empty for none.
    QString parentWindow{};
};

struct WayFailure {
    QString id;      // "portal", "gnome", ...
    QString name;    // "the desktop portal", "GNOME (gsettings)", ...
    QString reason;  // why it did not work
};

struct DesktopBackgroundResult {
    bool set = false;
    QString wayId;    // the way that set it
    QString wayName;
    QString copy;     // the file the desktop shows now
    std::vector<WayFailure> failures;  // the ways that were tried first, in order
    QString copyProblem;  // the copy could not be made (nothing was tried then)
    bool declined = false;  // the user declined the portal's permission; nothing else was tried
};

using DesktopBackgroundDone = std::function<void(const DesktopBackgroundResult&)>;

struct DesktopBackgroundTag;
using DesktopBackgroundSeam =
    Seam<DesktopBackgroundTag, void(const DesktopBackgroundRequest&, DesktopBackgroundDone)>;

// The ways for this environment, in the order they are tried.
std::vector<std::unique_ptr<BackgroundWay>> BackgroundWaysFor(
    const DesktopEnvironment& environment, const QString& parentWindow);

// Copies the picture and hands the copy to the desktop. `done` gets the result once, on this
// thread, never before the call has returned (except from a test's seam); nothing is called
// when `context` has gone by then.
void SetDesktopBackground(const DesktopBackgroundRequest& request,
                          const DesktopEnvironment& environment, QObject* context,
                          DesktopBackgroundDone done);

// $XDG_DATA_HOME/dovrin/background/ (else below ~/.local/share); empty without either.
QString DefaultBackgroundCopyFolder();

// The ways tried, one a line: "name: reason".
QString DescribeFailures(const DesktopBackgroundResult& result);
