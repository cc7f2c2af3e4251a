#pragma once

// The picture of the day as the desktop's background. The desktop gets a copy of the picture
// (BackgroundCopy.h), which is handed over in the first way that works, in this order:
//   1. the desktop portal (PortalBackground.h), where the session bus has one;
//   2. the desktop's own tool, by XDG_CURRENT_DESKTOP: gsettings for GNOME, Budgie, Cinnamon
//      and MATE, plasma-apply-wallpaperimage for KDE Plasma, xfconf-query for Xfce, swaymsg for
//      sway;
//   3. on any other desktop (a bare X window manager), feh --bg-fill.
// feh is left out on the desktops of step 2 and in Wayland sessions: they cover, or never show,
// the X root window that feh paints, so it would report success while nothing changes. When
// the desktop has taken the copy, the earlier copies go; when nothing took it, the new copy goes
// and the old one stays.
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
    std::optional<QDBusConnection> sessionBus;  // where the portal is asked; none: no bus
    int waitLimitMs = 60000;  // how long one way may take before it counts as failed

    // The environment of this process and its session bus.
    static DesktopEnvironment OfThisProcess();
};

struct DesktopBackgroundRequest {
    QString picture;     // the file whose copy the desktop shows
    QString copyFolder;  // where the copies are kept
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
};

using DesktopBackgroundDone = std::function<void(const DesktopBackgroundResult&)>;

struct DesktopBackgroundTag;
using DesktopBackgroundSeam =
    Seam<DesktopBackgroundTag, void(const DesktopBackgroundRequest&, DesktopBackgroundDone)>;

// The ways for this environment, in the order they are tried.
std::vector<std::unique_ptr<BackgroundWay>> BackgroundWaysFor(
    const DesktopEnvironment& environment);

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
