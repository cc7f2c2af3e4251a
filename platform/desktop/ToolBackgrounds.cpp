#include "platform/desktop/ToolBackgrounds.h"

#include <QRegularExpression>
#include <QTimer>
#include <utility>

namespace {

const QString kXfconfQuery = QStringLiteral("xfconf-query");
const QString kXfceChannel = QStringLiteral("xfce4-desktop");

}  // namespace

QString GVariantString(const QString& text)
{
    QString escaped = text;
    escaped.replace(u'\\', QStringLiteral("\\\\"));
    escaped.replace(u'\'', QStringLiteral("\\'"));
    return u'\'' + escaped + u'\'';
}

CommandBackground::CommandBackground(QString id, QString name, Plan plan,
                                     const ToolSettings& tools)
    : id_(std::move(id)),
      name_(std::move(name)),
      plan_(std::move(plan)),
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
    if (!plan_) {
        // Answered from the event loop all the same, as a way must never answer inside Apply.
        QTimer::singleShot(0, [done = std::move(done), reason = unavailableReason_] {
            done(reason);
        });
        return;
    }
    runs_.Run(plan_(file), [done = std::move(done)](const ToolRunsResult& result) {
        done(result.failure);
    });
}

XfceBackground::XfceBackground(const ToolSettings& tools)
    : runs_(tools.searchPath, tools.waitLimitMs)
{
}

QStringList XfceBackground::BackdropProperties(const QString& listing)
{
    // /backdrop/screen0/monitorHDMI-1/workspace0/last-image; the older single-image keys
    // (/backdrop/screen0/monitor0/image-path) are left alone.
    static const QRegularExpression property(
        QStringLiteral("^/backdrop/screen[0-9]+/monitor[^/]+/workspace[0-9]+/last-image$"));
    QStringList properties;
    for (const QString& line : listing.split(u'\n', Qt::SkipEmptyParts)) {
        const QString trimmed = line.trimmed();
        if (property.match(trimmed).hasMatch()) properties << trimmed;
    }
    return properties;
}

void XfceBackground::Apply(const QString& file, WayDone done)
{
    const std::vector<ToolRun> list{{kXfconfQuery, {QStringLiteral("-c"), kXfceChannel,
                                                    QStringLiteral("-l")}}};
    runs_.Run(list, [this, file, done = std::move(done)](const ToolRunsResult& listed) {
        if (listed.failure) return done(listed.failure);
        const QStringList properties = BackdropProperties(listed.outputs.value(0));
        if (properties.isEmpty()) {
            return done(QStringLiteral(
                "xfconf-query lists no backdrop of a monitor and workspace"));
        }
        std::vector<ToolRun> sets;
        for (const QString& property : properties) {
            sets.push_back({kXfconfQuery,
                            {QStringLiteral("-c"), kXfceChannel, QStringLiteral("-p"), property,
                             QStringLiteral("-s"), file}});
        }
        // Called from the first run's answer: the second starts once this one has returned.
        runs_.Run(std::move(sets), [done](const ToolRunsResult& set) { done(set.failure); });
    });
}
