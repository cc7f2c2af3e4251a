#pragma once

// The fetch of one source's pictures for a list of days, one day after the other: the request,
// its answer parsed into pictures, the day's picture downloaded, checked (it must decode; a
// PNG becomes a JPEG) and written into the Stills folder under the name the core gives it, and
// the collection looked at again, so that every window that shows the date shows the picture.
// An answer that offers more days than it was asked for (Bing's last 8) serves those days too.
// Nothing waits: the requests run on the event loop, and the picture's check (a decode of up to
// tens of megabytes) and the file's write (with its sync) run aside, on a worker thread, each
// continuing on the event loop when it is done.

#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "calendar/core/sources/PictureOffer.h"
#include "calendar/core/sources/SourceSettings.h"
#include "platform/base/CalendarDateTime.h"
#include "shared/imaging/FetchedPicture.h"

class CalendarData;
class HttpClient;
struct HttpReply;

enum class FetchOutcome {
    Fetched,      // a new still is in the collection
    NoPicture,    // the source has none for the day (a video, a day too old)
    AlreadyThere, // the collection has the day's picture already
    NotYetPublished, // today's picture is not out yet (a source publishes in its own time zone)
    Failed,       // the source could not be reached, answered with an error, sent no picture
                  // that decodes, or the still could not be written
};

struct DayFetchResult {
    SourceName source;
    CalendarDateTime day;
    FetchOutcome outcome = FetchOutcome::Failed;
    std::string still;   // the new still's file name, when fetched
    std::string line;    // the result line the user reads
};

class SourceFetch : public QObject {
    Q_OBJECT

public:
    using DayDone = std::function<void(const DayFetchResult&)>;
    // Runs a piece of work away from the event loop's thread.
    using AsideRunner = std::function<void(std::function<void()>)>;

    // Borrows the client and the data for its lifetime. `dayDone` hears each day; `finished`
    // once after the last day.
    SourceFetch(HttpClient& client, CalendarData& data, SourceName source,
                SourceSettings settings, std::vector<CalendarDateTime> days, DayDone dayDone,
                std::function<void()> finished, QObject* parent = nullptr);

    // Today: the one day a source may answer for as not published yet (Bing without it in its
    // last days, APOD with its date error). Without it every day counts as published.
    void SetToday(const CalendarDateTime& today) { today_ = today; }

    // The runner of the work done aside: the global thread pool unless set.
    void SetAsideRunner(AsideRunner runner) { runAside_ = std::move(runner); }

    void Start();

private:
    void NextDay();
    void OnAnswer(const HttpReply& reply);
    void TakeOffer(const PictureOffer& offer);
    void OnPicture(const PictureOffer& offer, const HttpReply& reply);
    // The offer's smaller rendition downloaded in place of its picture; false without one.
    bool TakeSmallerPicture(const PictureOffer& offer);
    void OnChecked(const PictureOffer& offer, const FetchedPicture::Checked& picture);
    void OnWritten(const PictureOffer& offer, const std::string& title, const std::string& name,
                   const std::string& problem);
    void Done(FetchOutcome outcome, std::string line, std::string still = {});
    const PictureOffer* OfferFor(const CalendarDateTime& day) const;

    HttpClient& client_;
    CalendarData& data_;
    SourceName source_;
    SourceSettings settings_;
    std::vector<CalendarDateTime> days_;
    std::optional<CalendarDateTime> today_;
    std::size_t next_ = 0;
    DayDone dayDone_;
    std::function<void()> finished_;
    AsideRunner runAside_;
    // What the answers so far have offered, for the days still to come.
    std::vector<PictureOffer> offers_;
};
