#pragma once

// One way of handing a picture file to the desktop as its background: the desktop portal, a
// desktop's own settings tool, or feh on a bare X window manager. A way answers later, on the
// thread that asked, once: that the desktop took the file (a tool's way only once the desktop's
// setting reads the file back), or why not.

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

struct WayAnswer {
    std::optional<QString> failure;  // none: the desktop has the file
    // The user said no (the portal's permission dialog, or a permission given earlier): no
    // other way may set it behind their back.
    bool declined = false;
    // The setting was set, but reading it back failed: it may name the file now.
    bool unconfirmed = false;
};
using WayDone = std::function<void(const WayAnswer& answer)>;

// The files a desktop setting names now; nothing when it cannot be told.
using NamedFilesDone = std::function<void(const std::optional<QStringList>& files)>;

class BackgroundWay {
public:
    virtual ~BackgroundWay() = default;

    // A short name for scripts ("portal", "gnome", "xfce", ...).
    virtual QString Id() const = 0;
    // What the user is told it is ("the desktop portal", "GNOME (gsettings)", ...).
    virtual QString Name() const = 0;
    // Never calls `done` before it has returned.
    virtual void Apply(const QString& file, WayDone done) = 0;
    // The local files this way's desktop setting names now, so that no copy still shown is
    // removed: nothing when the setting cannot be read (a tool without a way to ask, or a failed
    // read). Never calls `done` before it has returned.
    virtual void ReadNamedFiles(NamedFilesDone done) = 0;
};
