#pragma once

// The ways that go through a desktop's own settings tool.
// - gsettings keys (GNOME and the desktops that read its keys, Cinnamon, MATE): each key is set,
//   then read back; the way counts only when the key names the new file (gsettings ends with
//   status 0 even when dconf never took the change).
// - Xfce: xfconf-query lists the backdrop of every monitor and workspace, sets each, and reads
//   each back.
// - a fixed list of runs with the file in their arguments (plasma-apply-wallpaperimage, swaymsg,
//   feh): neither KDE's tool, nor sway (its outputs do not tell their background), nor feh give
//   a setting to read back, so their own status is all there is.

#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/desktop/BackgroundWay.h"
#include "platform/desktop/ToolRuns.h"

struct ToolSettings {
    QStringList searchPath;  // where the tools are looked up
    int waitLimitMs = 0;     // how long one run may take
};

// A way through a tool with a fixed list of runs; or, made with a reason instead, a way this
// session does not have, which fails at once with that reason. Its setting cannot be read.
class CommandBackground : public BackgroundWay {
public:
    // The runs that hand this file to the desktop; a failure instead when the file cannot be
    // handed to this tool at all.
    struct Plan {
        std::vector<ToolRun> runs;
        std::optional<QString> refusal;
    };
    using Planner = std::function<Plan(const QString& file)>;

    CommandBackground(QString id, QString name, Planner planner, const ToolSettings& tools);
    CommandBackground(QString id, QString name, QString unavailableReason);

    QString Id() const override { return id_; }
    QString Name() const override { return name_; }
    void Apply(const QString& file, WayDone done) override;
    void ReadNamedFiles(NamedFilesDone done) override;

private:
    QString id_;
    QString name_;
    Planner planner_;  // empty where the way is unavailable
    QString unavailableReason_;
    ToolRuns runs_;
};

// One gsettings key that names the background picture.
struct GsettingsKey {
    const char* schema;
    const char* key;
    bool uri;       // the value is a file:// URI, else a plain path
    bool optional;  // older versions of the desktop lack it, which is no failure
};

class GsettingsBackground : public BackgroundWay {
public:
    GsettingsBackground(QString id, QString name, std::vector<GsettingsKey> keys,
                        const ToolSettings& tools);

    QString Id() const override { return id_; }
    QString Name() const override { return name_; }
    void Apply(const QString& file, WayDone done) override;
    void ReadNamedFiles(NamedFilesDone done) override;

private:
    std::vector<ToolRun> GetRuns() const;

    QString id_;
    QString name_;
    std::vector<GsettingsKey> keys_;
    ToolRuns runs_;
};

class XfceBackground : public BackgroundWay {
public:
    explicit XfceBackground(const ToolSettings& tools);

    QString Id() const override { return QStringLiteral("xfce"); }
    QString Name() const override { return QStringLiteral("Xfce (xfconf-query)"); }
    void Apply(const QString& file, WayDone done) override;
    void ReadNamedFiles(NamedFilesDone done) override;

    // The properties of a listing that hold the picture of one monitor's workspace.
    static QStringList BackdropProperties(const QString& listing);

private:
    // Lists the backdrops, then `next` with them (perhaps none), or `failed` with why not.
    void ListBackdrops(std::function<void(const QStringList& properties)> next,
                       std::function<void(const QString& failure)> failed);

    ToolRuns runs_;
};

// The path as one word of a sway command, taken literally by sway's command parser and by the
// shell-like expansion sway gives a background's file name ($(...), `...`, $VAR, ~, globs and
// quotes all stay as they are); nothing for a path sway cannot take (a line break or another
// control character).
std::optional<QString> SwayPathWord(const QString& path);

// The local file a desktop setting's value names (a file:// URI or an absolute path); empty for
// anything else.
QString LocalFileOfSetting(const QString& value);
