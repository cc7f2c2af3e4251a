#pragma once

// The picture sources of the calendar's run: their settings, and the fetches of the sources the
// user turned on, one source after the other in the user's order (so the first one on takes the
// day: the sources after it find the day allocated and add their pictures without one). Each
// source fetches the days from the day after its last completed fetch to today, at most 7 days
// back; a day that failed is tried again on the next fetch. One run at a time: a request that
// comes during a run follows it. What failed goes to the error output and into the source's
// result line; nothing here ever opens a box.

#include <QObject>
#include <QString>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "calendar/ui/fetch/SourceFetch.h"
#include "calendar/ui/fetch/SourcesSettingsFile.h"
#include "platform/base/CalendarDateTime.h"

class CalendarData;
class HttpClient;

// What the user reads for a source, in the Picture Sources window and on the error output.
QString SourceLabel(SourceName source);

class PictureSources : public QObject {
    Q_OBJECT

public:
    // Borrows the data for its lifetime; reads the settings now.
    PictureSources(CalendarData& data, SourcesSettingsFile settingsFile,
                   std::unique_ptr<HttpClient> client, QObject* parent = nullptr);
    ~PictureSources() override;

    const SourceSettings& Settings() const { return settings_; }
    // The Picture Sources window's choices, kept in the settings file; a source turned on
    // fetches its due days at once.
    void ChangeChoices(const SourceSettings& settings, const CalendarDateTime& today);

    // Today's picture and the days missed since the last fetch, for every source turned on:
    // at the start, after midnight and on Fetch Now (today is asked for again each time).
    void FetchDue(const CalendarDateTime& today);

    bool Running() const { return running_; }
    // The last result line of the source in this run; empty before its first fetch.
    QString LastResult(SourceName source) const;

signals:
    void ResultChanged(const QString& sourceKey, const QString& line);
    void RunningChanged(bool running);

private:
    void StartNextSource();
    void OnDay(const DayFetchResult& result);
    void OnSourceFinished();
    void ReportUnsaved(SourceName source);

    CalendarData& data_;
    SourcesSettingsFile settingsFile_;
    SourceSettings settings_;
    std::unique_ptr<HttpClient> client_;
    std::map<SourceName, QString> lastResults_;

    // The run under way: its sources still to come, the source fetching, its days' outcomes.
    std::vector<std::pair<SourceName, std::vector<CalendarDateTime>>> queue_;
    bool running_ = false;
    SourceFetch* current_ = nullptr;
    SourceName currentSource_ = SourceName::Wikimedia;
    std::vector<DayFetchResult> currentResults_;
    bool currentFailed_ = false;
    // Asked for while a run was under way.
    std::optional<CalendarDateTime> waiting_;
    CalendarDateTime today_;  // of the run under way
};
