// The desktops that keep their background in gsettings keys: each key is set, then read back.

#include <QUrl>
#include <utility>

#include "platform/desktop/GVariantText.h"
#include "platform/desktop/ToolBackgrounds.h"

namespace {

const QString kGsettings = QStringLiteral("gsettings");

QString ValueFor(const GsettingsKey& key, const QString& file)
{
    return key.uri ? QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded) : file;
}

QString KeyName(const GsettingsKey& key)
{
    return QLatin1String(key.schema) + u' ' + QLatin1String(key.key);
}

// The value a read run printed; nothing when it did not end well or printed no string.
std::optional<QString> ReadValue(const ToolRunOutcome& outcome)
{
    // An optional key's failed run leaves an outcome too, with ended false and no output to parse.
    if (!outcome.ended) return std::nullopt;
    return ParseGVariantString(outcome.output);
}

}  // namespace

GsettingsBackground::GsettingsBackground(QString id, QString name,
                                         std::vector<GsettingsKey> keys,
                                         const ToolSettings& tools)
    : id_(std::move(id)),
      name_(std::move(name)),
      keys_(std::move(keys)),
      runs_(tools.searchPath, tools.waitLimitMs)
{
}

// One run per key, in the order of keys_; both readers match outcome i to keys_[i] and rely on
// that order.
std::vector<ToolRun> GsettingsBackground::GetRuns() const
{
    std::vector<ToolRun> runs;
    for (const GsettingsKey& key : keys_) {
        runs.push_back({kGsettings,
                        {QStringLiteral("get"), QLatin1String(key.schema), QLatin1String(key.key)},
                        key.optional});
    }
    return runs;
}

// Runs all the sets, then all the gets, and succeeds when the keys read back as the value they
// were given. The value argument goes through GVariantString because gsettings parses it as
// GVariant text.
void GsettingsBackground::Apply(const QString& file, WayDone done)
{
    std::vector<ToolRun> sets;
    for (const GsettingsKey& key : keys_) {
        sets.push_back({kGsettings,
                        {QStringLiteral("set"), QLatin1String(key.schema), QLatin1String(key.key),
                         GVariantString(ValueFor(key, file))},
                        key.optional});
    }
    runs_.Run(std::move(sets), [this, file, done = std::move(done)](const ToolRunsResult& set) {
        // An optional key that could not be set does not arrive here as a failure, since its run
        // may fail.
        if (set.failure) return done({set.failure});
        // Called from the first runs' answer: the reading starts once this one has returned.
        runs_.Run(GetRuns(), [this, file, set, done](const ToolRunsResult& read) {
            // The sets went through and the reading failed, which the third field tells apart from
            // a failed set.
            if (read.failure) return done({read.failure, false, true});
            for (std::size_t i = 0; i < keys_.size(); ++i) {
                const GsettingsKey& key = keys_[i];
                const std::optional<QString> value = ReadValue(read.outcomes.at(i));
                // An optional key is let off when it gives no value; one that does give a value
                // must match like the others.
                if (key.optional && !value) continue;
                // An empty optional equals no string, so a required key without a value goes on to
                // the failure below and is reported as "nothing".
                if (value == ValueFor(key, file)) continue;
                QString failure = KeyName(key) + QStringLiteral(" still reads ") +
                                  (value ? GVariantString(*value) : QStringLiteral("nothing")) +
                                  QStringLiteral(" after it was set");
                // gsettings may have ended with status 0 and still complained; the set run of the
                // same index holds that line, which says more than the mismatch alone.
                const QString complaint = set.outcomes.at(i).complaint;
                if (!complaint.isEmpty()) failure += QStringLiteral(" (gsettings: ") + complaint + u')';
                return done({failure});
            }
            done({});
        });
    });
}

void GsettingsBackground::ReadNamedFiles(NamedFilesDone done)
{
    runs_.Run(GetRuns(), [this, done = std::move(done)](const ToolRunsResult& read) {
        if (read.failure) return done(std::nullopt);
        QStringList files;
        for (std::size_t i = 0; i < keys_.size(); ++i) {
            const std::optional<QString> value = ReadValue(read.outcomes.at(i));
            if (!value) {
                if (keys_[i].optional) continue;
                // A required key without a value makes the whole answer unknown, not a shorter
                // list.
                return done(std::nullopt);
            }
            // Values that name no local file are left out. Two keys naming the same file put it in
            // the list twice.
            const QString named = LocalFileOfSetting(*value);
            if (!named.isEmpty()) files << named;
        }
        done(files);
    });
}
