#include "platform/desktop/ToolBackgrounds.h"

#include <QTimer>
#include <QUrl>
#include <utility>

namespace {

// Characters that mean nothing to sway's parser nor to the shell-like expansion of a file name;
// every other one goes behind a backslash.
bool PlainForSway(QChar c)
{
    if (c.unicode() >= 0x80) return true;
    if (c.isLetterOrNumber()) return true;
    return QStringView(u"/._-+:@%^=").contains(c);
}

}  // namespace

CommandBackground::CommandBackground(QString id, QString name, Planner planner,
                                     const ToolSettings& tools)
    : id_(std::move(id)),
      name_(std::move(name)),
      planner_(std::move(planner)),
      runs_(tools.searchPath, tools.waitLimitMs)
{
}

CommandBackground::CommandBackground(QString id, QString name, QString unavailableReason)
    : id_(std::move(id)),
      name_(std::move(name)),
      unavailableReason_(std::move(unavailableReason)),
      runs_({}, 0)
{
}

void CommandBackground::Apply(const QString& file, WayDone done)
{
    const Plan plan = planner_ ? planner_(file) : Plan{{}, unavailableReason_};
    if (plan.refusal) {
        // Answered from the event loop all the same, as a way must never answer inside Apply.
        QTimer::singleShot(0, [done = std::move(done), refusal = *plan.refusal] {
            done({refusal});
        });
        return;
    }
    runs_.Run(plan.runs, [done = std::move(done)](const ToolRunsResult& result) {
        done({result.failure});
    });
}

void CommandBackground::ReadNamedFiles(NamedFilesDone done)
{
    QTimer::singleShot(0, [done = std::move(done)] { done(std::nullopt); });
}

std::optional<QString> SwayPathWord(const QString& path)
{
    QString word = QStringLiteral("\"");
    for (const QChar c : path) {
        // A line break ends the command before sway sees the rest.
        if (c.unicode() < 0x20 || c.unicode() == 0x7f) return std::nullopt;
        // Inside the double quotes sway's parser keeps every backslash and hands the word to
        // its expansion, which reads each escaped character as itself. A '$' behind one
        // backslash is left alone by sway's own variables, too.
        if (!PlainForSway(c)) word += u'\\';
        word += c;
    }
    return word + u'"';
}

QString LocalFileOfSetting(const QString& value)
{
    if (value.startsWith(QStringLiteral("file://"))) {
        const QUrl url(value, QUrl::StrictMode);
        return url.isValid() && url.isLocalFile() ? url.toLocalFile() : QString();
    }
    return value.startsWith(u'/') ? value : QString();
}
