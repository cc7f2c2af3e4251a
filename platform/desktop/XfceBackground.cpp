// Xfce: xfdesktop shows, on each monitor and workspace, the picture its last-image property in
// the xfce4-desktop channel names. Every one is set, then read back.

#include <QRegularExpression>
#include <utility>

#include "platform/desktop/ToolBackgrounds.h"

namespace {

const QString kXfconfQuery = QStringLiteral("xfconf-query");
const QString kXfceChannel = QStringLiteral("xfce4-desktop");

// Without -s, xfconf-query prints the property's value. The outcomes follow the order of the
// properties, and none of these runs may fail, so the first failure ends the reading.
std::vector<ToolRun> GetRuns(const QStringList& properties)
{
    std::vector<ToolRun> runs;
    for (const QString& property : properties) {
        runs.push_back({kXfconfQuery, {QStringLiteral("-c"), kXfceChannel, QStringLiteral("-p"),
                                       property}});
    }
    return runs;
}

// What xfconf-query printed for one property: the value and its line break.
QString PrintedValue(const ToolRunOutcome& outcome)
{
    QString value = outcome.output;
    // Only one line break goes. Trimming would also take spaces or a line break that belong to the
    // file's name, and the comparison in Apply would then fail.
    if (value.endsWith(u'\n')) value.chop(1);
    return value;
}

}  // namespace

XfceBackground::XfceBackground(const ToolSettings& tools)
    : runs_(tools.searchPath, tools.waitLimitMs)
{
}

// The pattern is anchored at both ends, so a workspace's other properties, such as its
// image-style, are not taken for pictures. The monitor part accepts anything but a slash.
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

// Calls exactly one of the two functions, from within the answer of the listing run, so either may
// start new runs on runs_.
void XfceBackground::ListBackdrops(std::function<void(const QStringList& properties)> next,
                                   std::function<void(const QString& failure)> failed)
{
    const std::vector<ToolRun> list{
        {kXfconfQuery, {QStringLiteral("-c"), kXfceChannel, QStringLiteral("-l")}}};
    runs_.Run(list, [next = std::move(next), failed = std::move(failed)](
                        const ToolRunsResult& listed) {
        if (listed.failure) return failed(*listed.failure);
        // Without a failure the single run has left its outcome, so index 0 exists.
        next(BackdropProperties(listed.outcomes.at(0).output));
    });
}

// Three rounds on the same runs_: list, set, read back. The later callbacks carry a copy of the
// listed properties, so the reading covers the very ones that were set.
void XfceBackground::Apply(const QString& file, WayDone done)
{
    ListBackdrops(
        [this, file, done](const QStringList& properties) {
            // Without this check an empty list would set nothing, find no mismatch and be reported
            // as a success.
            if (properties.isEmpty()) {
                return done({QStringLiteral(
                    "xfconf-query lists no backdrop of a monitor and workspace")});
            }
            std::vector<ToolRun> sets;
            for (const QString& property : properties) {
                sets.push_back({kXfconfQuery,
                                {QStringLiteral("-c"), kXfceChannel, QStringLiteral("-p"),
                                 property, QStringLiteral("-s"), file}});
            }
            // Called from a run's answer: the next runs start once this one has returned.
            runs_.Run(std::move(sets), [this, file, properties, done](const ToolRunsResult& set) {
                if (set.failure) return done({set.failure});
                runs_.Run(GetRuns(properties), [file, properties, done](const ToolRunsResult& read) {
                    // The pictures were set but could not be read back, which the third field
                    // tells apart from a failed set.
                    if (read.failure) return done({read.failure, false, true});
                    for (qsizetype i = 0; i < properties.size(); ++i) {
                        const QString value = PrintedValue(read.outcomes.at(i));
                        // The property holds the plain path that was given to -s, so it is
                        // compared with the file as it is, without a URI or quotes.
                        if (value == file) continue;
                        return done({properties[i] + QStringLiteral(" still reads '") + value +
                                     QStringLiteral("' after it was set")});
                    }
                    done({});
                });
            });
        },
        [done](const QString& failure) { done({failure}); });
}

// Lists the backdrops, then reads each one. A failed listing or reading gives nullopt, not a
// partial list.
void XfceBackground::ReadNamedFiles(NamedFilesDone done)
{
    ListBackdrops(
        [this, done](const QStringList& properties) {
            // No backdrops means no named files, which is a proper answer here, while Apply takes
            // it for a failure.
            if (properties.isEmpty()) return done(QStringList());
            runs_.Run(GetRuns(properties), [done](const ToolRunsResult& read) {
                if (read.failure) return done(std::nullopt);
                QStringList files;
                for (const ToolRunOutcome& outcome : read.outcomes) {
                    // Values that name no local file are left out; a picture shown on two
                    // workspaces is listed twice.
                    const QString named = LocalFileOfSetting(PrintedValue(outcome));
                    if (!named.isEmpty()) files << named;
                }
                done(files);
            });
        },
        [done](const QString&) { done(std::nullopt); });
}
