#include "calendar/ui/fetch/PictureSources.h"

#include <QtDebug>
#include <algorithm>
#include <utility>

#include "calendar/core/sources/FetchPlan.h"
#include "platform/net/HttpClient.h"

QString SourceLabel(SourceName source)
{
    const std::string_view caption = SourceCaption(source);
    return QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size()));
}

PictureSources::PictureSources(CalendarData& data, SourcesSettingsFile settingsFile,
                               std::unique_ptr<HttpClient> client, QObject* parent)
    : QObject(parent),
      data_(data),
      settingsFile_(std::move(settingsFile)),
      settings_(settingsFile_.Read()),
      client_(std::move(client))
{
}

// The fetch under way goes before the client it borrows.
PictureSources::~PictureSources() { delete current_; }

void PictureSources::ChangeChoices(const SourceSettings& settings, const CalendarDateTime& today)
{
    bool turnedOn = false;
    for (const SourceName source : kAllSources) {
        turnedOn |= settings.Of(source).enabled && !settings_.Of(source).enabled;
        settings_.Of(source).enabled = settings.Of(source).enabled;
    }
    settings_.order = settings.order;
    settings_.apodKey = settings.apodKey;
    if (!settingsFile_.WriteChoices(settings_)) {
        for (const SourceName source : kAllSources) ReportUnsaved(source);
    }
    if (turnedOn) FetchDue(today);
}

void PictureSources::FetchDue(const CalendarDateTime& today)
{
    if (Running()) {
        waiting_ = today;  // the newer day wins
        return;
    }
    queue_.clear();
    today_ = today;
    // Oldest first, so that today comes last and its line stays in the window.
    for (const SourceName source : EnabledSources(settings_)) {
        queue_.emplace_back(source, DaysToFetch(today, settingsFile_.LastDay(source)));
    }
    if (queue_.empty()) return;
    std::reverse(queue_.begin(), queue_.end());  // taken from the back
    running_ = true;
    emit RunningChanged(true);
    StartNextSource();
}

QString PictureSources::LastResult(SourceName source) const
{
    const auto found = lastResults_.find(source);
    return found == lastResults_.end() ? QString() : found->second;
}

void PictureSources::StartNextSource()
{
    if (queue_.empty()) {
        running_ = false;
        emit RunningChanged(false);
        if (const auto waiting = std::exchange(waiting_, std::nullopt)) FetchDue(*waiting);
        return;
    }
    auto [source, days] = std::move(queue_.back());
    queue_.pop_back();
    currentSource_ = source;
    currentResults_.clear();
    currentFailed_ = false;
    current_ = new SourceFetch(
        *client_, data_, source, settings_, std::move(days),
        [this](const DayFetchResult& result) { OnDay(result); }, [this] { OnSourceFinished(); },
        this);
    current_->SetToday(today_);
    current_->Start();
}

// The choices or the last day fetched live only as long as this run: the user hears of it.
void PictureSources::ReportUnsaved(SourceName source)
{
    const QString line =
        QStringLiteral("could not save the settings in %1").arg(settingsFile_.File());
    qWarning().noquote() << QStringLiteral("Dovrin: %1: %2").arg(SourceLabel(source), line);
    lastResults_[source] = line;
    emit ResultChanged(QString::fromUtf8(SourceKey(source)), line);
}

void PictureSources::OnDay(const DayFetchResult& result)
{
    currentResults_.push_back(result);
    const QString line = QString::fromStdString(result.line);
    if (result.outcome == FetchOutcome::Failed) {
        qWarning().noquote()
            << QStringLiteral("Dovrin: %1: %2").arg(SourceLabel(result.source), line);
    }
    // A failure stays on the line for the rest of the run: a later day's success would hide it.
    if (currentFailed_) return;
    currentFailed_ = result.outcome == FetchOutcome::Failed;
    lastResults_[result.source] = line;
    emit ResultChanged(QString::fromUtf8(SourceKey(result.source)), line);
}

// The source's last day moves on over the days that came to an end, up to the first that
// failed, which the next fetch tries again.
void PictureSources::OnSourceFinished()
{
    std::optional<CalendarDateTime> completed;
    for (const DayFetchResult& result : currentResults_) {
        // A day that failed, or today before its picture is out, is asked for again.
        if (result.outcome == FetchOutcome::Failed ||
            result.outcome == FetchOutcome::NotYetPublished) {
            break;
        }
        completed = result.day;
    }
    const std::optional<CalendarDateTime> last = settingsFile_.LastDay(currentSource_);
    if (completed && (!last || last->DateOnly().Value() < completed->DateOnly().Value())) {
        if (!settingsFile_.SetLastDay(currentSource_, *completed)) ReportUnsaved(currentSource_);
    }
    current_->deleteLater();
    current_ = nullptr;
    StartNextSource();
}
