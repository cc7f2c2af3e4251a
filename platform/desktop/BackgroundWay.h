#pragma once

// One way of handing a picture file to the desktop as its background: the desktop portal, a
// desktop's own settings tool, or feh on a bare X window manager. A way answers later, on the
// thread that asked, once: with nothing when the desktop took the file, else with why not.

#include <QString>
#include <functional>
#include <optional>

using WayDone = std::function<void(const std::optional<QString>& failure)>;

class BackgroundWay {
public:
    virtual ~BackgroundWay() = default;

    // A short name for scripts ("portal", "gnome", "xfce", ...).
    virtual QString Id() const = 0;
    // What the user is told it is ("the desktop portal", "GNOME (gsettings)", ...).
    virtual QString Name() const = 0;
    // Never calls `done` before it has returned.
    virtual void Apply(const QString& file, WayDone done) = 0;
};
