/*
 * Works through one source's days in order, each from request to stored still. A day takes an
 * offer already held or asks the source; the offer's picture is downloaded, checked, named and
 * written, and each step starts the next from its callback. Checking and writing run aside on
 * copies, while the collection is read and rescanned on this object's own thread. Every path of a
 * day must end in one call of Done, which reports the result, moves next_ on and queues the next
 * day.
 */
#include "calendar/ui/fetch/SourceFetch.h"

#include <QFuture>
#include <QPromise>
#include <QThreadPool>
#include <QUrl>
#include <memory>
#include <utility>
#include <variant>

#include "calendar/core/datafile/CalendarData.h"
#include "calendar/core/media/StillName.h"
#include "calendar/core/navigation/ShownDate.h"
#include "calendar/core/sources/FetchPlan.h"
#include "calendar/core/sources/OfferStill.h"
#include "calendar/core/sources/SourceAnswers.h"
#include "calendar/core/sources/SourceRequest.h"
#include "calendar/ui/fetch/StillFileWriter.h"
#include "platform/net/HttpClient.h"
#include "shared/imaging/FetchedPicture.h"

namespace {

bool SameDay(const CalendarDateTime& a, const CalendarDateTime& b)
{
    return a.Year() == b.Year() && a.Month() == b.Month() && a.Day() == b.Day();
}

// "December 17: <text>", the form of the core's result lines.
std::string DayLine(const CalendarDateTime& day, const std::string& text)
{
    return std::string(EnglishMonthName(day.Month())) + " " + std::to_string(day.Day()) + ": " +
           text;
}

// Why an answer carries nothing to use: the client's reason, else the HTTP status.
std::string FailureOf(const HttpReply& reply)
{
    if (!reply.failure.isEmpty()) return reply.failure.toStdString();
    return "the server answered with HTTP status " + std::to_string(reply.status);
}

// APOD refuses a date it has not reached yet with this status, and only then.
constexpr int kApodDateRefused = 400;

bool IsSuccess(const HttpReply& reply)
{
    // Any status outside 200 to 299 counts as a failure here, so a 404 page's body is never
    // checked as a picture.
    return reply.Answered() && reply.status >= 200 && reply.status < 300;
}

// The work's result as a future that the runner's thread fulfils.
template <typename Result>
QFuture<Result> RunAside(const SourceFetch::AsideRunner& runAside, std::function<Result()> work)
{
    // QPromise can only be moved, but std::function needs a callable it can copy, so the promise
    // is shared. The shared pointer also keeps it alive until the work has run, after this
    // function has returned.
    auto promise = std::make_shared<QPromise<Result>>();
    QFuture<Result> future = promise->future();
    promise->start();
    runAside([promise, work = std::move(work)] {
        promise->addResult(work());
        promise->finish();
    });
    return future;
}

}  // namespace

SourceFetch::SourceFetch(HttpClient& client, CalendarData& data, SourceName source,
                         SourceSettings settings, std::vector<CalendarDateTime> days,
                         DayDone dayDone, std::function<void()> finished, QObject* parent)
    : QObject(parent),
      client_(client),
      data_(data),
      source_(source),
      settings_(std::move(settings)),
      days_(std::move(days)),
      dayDone_(std::move(dayDone)),
      finished_(std::move(finished)),
      runAside_([](std::function<void()> work) {
          QThreadPool::globalInstance()->start(std::move(work));
      })
{
}

void SourceFetch::Start()
{
    RemoveStaleHiddenFiles(data_.Stills().StillsFolder());
    NextDay();
}

const PictureOffer* SourceFetch::OfferFor(const CalendarDateTime& day) const
{
    for (const PictureOffer& offer : offers_) {
        if (SameDay(offer.day, day)) return &offer;
    }
    return nullptr;
}

void SourceFetch::NextDay()
{
    // With no days at all this is reached inside Start(), so finished_ can run before Start()
    // returns. Whoever gets the call must not delete this object outright, since finished_ is
    // still running; deleteLater is the way.
    if (next_ >= days_.size()) {
        if (finished_) finished_();
        return;
    }
    // An earlier answer may have brought this day's offer along with others; then no second
    // request is made.
    if (const PictureOffer* offer = OfferFor(days_[next_])) return TakeOffer(*offer);
    const QUrl url(QString::fromStdString(SourceRequestUrl(source_, settings_, days_[next_])),
                   QUrl::StrictMode);
    // The reply may come after this fetch is deleted, so the callback holds a guarded pointer and
    // does nothing once it is null.
    QPointer<SourceFetch> self(this);
    client_.Get(url, kJsonBodyLimit, [self](const HttpReply& reply) {
        if (self) self->OnAnswer(reply);
    });
}

void SourceFetch::OnAnswer(const HttpReply& reply)
{
    const CalendarDateTime& day = days_[next_];
    // Without an answer there is nothing to parse. An answer with an error status goes on, because
    // the parser is given the status and words the result itself.
    if (!reply.Answered()) return Done(FetchOutcome::Failed, NotReachedLine(FailureOf(reply)));
    const SourceAnswer parsed = ParseSourceAnswer(
        source_, settings_, day, reply.status,
        std::string_view(reply.body.constData(), static_cast<std::size_t>(reply.body.size())));
    const bool isToday = today_ && SameDay(day, *today_);
    // Tested before the parsed result is looked at, which would otherwise report today's refusal
    // as an ordinary failure or as a day without a picture.
    if (isToday && source_ == SourceName::Apod && reply.status == kApodDateRefused) {
        return Done(FetchOutcome::NotYetPublished, DayLine(day, "not published yet"));
    }
    if (const auto* none = std::get_if<NoPicture>(&parsed)) {
        // An error the service answers with (a rate limit, a date it refuses) passes; the day
        // is tried again on the next fetch.
        const FetchOutcome outcome = none->kind == NoPicture::Kind::SourceFailed
                                         ? FetchOutcome::Failed
                                         : FetchOutcome::NoPicture;
        return Done(outcome, NoPictureLine(day, *none));
    }
    const auto& offers = std::get<std::vector<PictureOffer>>(parsed);
    // Offers for other days are kept as well: if one answer covers seven days, the six others are
    // found by OfferFor when their turn comes.
    offers_.insert(offers_.end(), offers.begin(), offers.end());
    const auto offer = OfferForDay(parsed, day);
    if (const auto* none = std::get_if<NoPicture>(&offer)) {
        // Bing's last days without today: its picture comes later in the day.
        if (isToday) return Done(FetchOutcome::NotYetPublished, DayLine(day, "not published yet"));
        // For a past day the gap is final. NoPicture lets the source's last day move past it,
        // where Failed or NotYetPublished would have it asked for again.
        return Done(FetchOutcome::NoPicture, NoPictureLine(day, *none));
    }
    TakeOffer(std::get<PictureOffer>(offer));
}

void SourceFetch::TakeOffer(const PictureOffer& offer)
{
    // Looked up before the download, so a picture already held costs no transfer.
    if (IsOfferInCollection(offer, data_.Stills())) {
        return Done(FetchOutcome::AlreadyThere, AlreadyThereLine(offer.day, offer.title));
    }
    const QUrl url(QString::fromStdString(offer.pictureUrl), QUrl::StrictMode);
    QPointer<SourceFetch> self(this);
    // The offer is captured by copy, since the caller's may be a local that is gone when the reply
    // comes.
    client_.Get(url, kPictureBodyLimit, [self, offer](const HttpReply& reply) {
        if (self) self->OnPicture(offer, reply);
    });
}

void SourceFetch::OnPicture(const PictureOffer& offer, const HttpReply& reply)
{
    if (!IsSuccess(reply)) {
        if (TakeSmallerPicture(offer)) return;
        return Done(FetchOutcome::Failed, NotReachedLine("the picture: " + FailureOf(reply)));
    }
    // A continuation bound to this fetch is dropped when the fetch goes first.
    RunAside<FetchedPicture::Checked>(runAside_,
                                      [body = reply.body] { return FetchedPicture::Check(body); })
        .then(this, [this, offer](const FetchedPicture::Checked& picture) {
            OnChecked(offer, picture);
        });
}

bool SourceFetch::TakeSmallerPicture(const PictureOffer& offer)
{
    if (offer.fallbackPictureUrl.empty()) return false;
    PictureOffer smaller = offer;
    // The fallback address moves into pictureUrl and leaves its own field empty. An offer with
    // addresses A and B is tried with A, then B; if B fails too, the test above returns false and
    // the day ends as failed, so there is no endless retry.
    smaller.pictureUrl = std::exchange(smaller.fallbackPictureUrl, {});
    TakeOffer(smaller);
    return true;
}

void SourceFetch::OnChecked(const PictureOffer& offer, const FetchedPicture::Checked& picture)
{
    if (!picture.Accepted()) {
        if (TakeSmallerPicture(offer)) return;
        const std::string refusal = picture.refusal.toStdString();
        return Done(FetchOutcome::Failed, DayLine(offer.day, "the picture was refused: " + refusal));
    }
    // The collection as it is now: a still another program added meanwhile may hold the title
    // or the day.
    data_.RescanStills();
    if (IsOfferInCollection(offer, data_.Stills())) {
        return Done(FetchOutcome::AlreadyThere, AlreadyThereLine(offer.day, offer.title));
    }
    // The name is chosen from the stills and allocations as they stand after the rescan, so this
    // must stay below it.
    const StillNameInput input = StillForOffer(offer, data_.Stills(), data_.Allocations());
    const std::string name = EncodeStillName(input);
    RunAside<std::string>(runAside_,
                          [folder = data_.Stills().StillsFolder(), name, jpeg = picture.jpeg] {
                              // The work gets its own folder, name and bytes and never touches
                              // data_, which may change on the other thread meanwhile.
                              return WriteStillIntoPlace(
                                  folder, name,
                                  std::string_view(jpeg.constData(),
                                                   static_cast<std::size_t>(jpeg.size())));
                          })
        .then(this, [this, offer, title = input.title, name](const std::string& problem) {
            OnWritten(offer, title, name, problem);
        });
}

void SourceFetch::OnWritten(const PictureOffer& offer, const std::string& title,
                            const std::string& name, const std::string& problem)
{
    // The writer returns its problem as text; an empty one means the still is in place.
    if (!problem.empty()) return Done(FetchOutcome::Failed, DayLine(offer.day, problem));
    // Rescanned before the result is reported, so that the receiver and the next day's lookup both
    // find the new still.
    data_.RescanStills();
    Done(FetchOutcome::Fetched, FetchedLine(offer.day, title), name);
}

void SourceFetch::Done(FetchOutcome outcome, std::string line, std::string still)
{
    // Built before next_ moves, because it takes the day from days_[next_]. A second Done for the
    // same day would skip the following one.
    DayFetchResult result{source_, days_[next_], outcome, std::move(still), std::move(line)};
    ++next_;
    // The receiver must not delete this fetch here: the object is still used afterwards to queue
    // NextDay. If it is deleted later but before that call is delivered, Qt drops the call.
    if (dayDone_) dayDone_(result);
    // The next day starts from the event loop, so that a long list never deepens the stack.
    QMetaObject::invokeMethod(this, &SourceFetch::NextDay, Qt::QueuedConnection);
}
