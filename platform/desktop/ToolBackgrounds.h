#pragma once

// The ways that go through a desktop's own settings tool: a fixed list of runs with the file in
// their arguments (gsettings, plasma-apply-wallpaperimage, swaymsg, feh), and Xfce's, which
// first asks xfconf-query for the backdrop of every monitor and workspace and then sets each.

#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "platform/desktop/BackgroundWay.h"
#include "platform/desktop/ToolRuns.h"

struct ToolSettings {
    QStringList searchPath;  // where the tools are looked up
    int waitLimitMs = 0;     // how long one run may take
};

// A way through a tool with a fixed list of runs; or, made with a reason instead, a way this
// session does not have, which fails at once with that reason.
class CommandBackground : public BackgroundWay {
public:
    // The runs that hand this file to the desktop.
    using Plan = std::function<std::vector<ToolRun>(const QString& file)>;

    CommandBackground(QString id, QString name, Plan plan, const ToolSettings& tools);
    CommandBackground(QString id, QString name, QString unavailableReason);

    QString Id() const override { return id_; }
    QString Name() const override { return name_; }
    void Apply(const QString& file, WayDone done) override;

private:
    QString id_;
    QString name_;
    Plan plan_;  // empty where the way is unavailable
    QString unavailableReason_;
    ToolRuns runs_;
};

class XfceBackground : public BackgroundWay {
public:
    explicit XfceBackground(const ToolSettings& tools);

    QString Id() const override { return QStringLiteral("xfce"); }
    QString Name() const override { return QStringLiteral("Xfce (xfconf-query)"); }
    void Apply(const QString& file, WayDone done) override;

    // The properties of a listing that hold the picture of one monitor's workspace.
    static QStringList BackdropProperties(const QString& listing);

private:
    ToolRuns runs_;
};

// A string as GVariant text, which gsettings reads: in single quotes, with '\' and '\''
// escaped, so any path stays one string value.
QString GVariantString(const QString& text);
