/*
 * Reads one picture answer of the APOD service into a list holding a single offer. ReadAnswer
 * rules out error answers first, then settles the day, the picture's address and the texts, and
 * leaves by throwing as soon as a needed part is missing; ParseApodAnswer runs it inside Answer,
 * which turns those throws into a NoPicture.
 */
#include <cstdio>

#include "calendar/core/sources/AnswerReading.h"
#include "calendar/core/sources/SourceAnswers.h"
#include "calendar/core/sources/SourceText.h"

using namespace answer_reading;
using nlohmann::json;

namespace {

constexpr std::string_view kApodPages = "https://apod.nasa.gov/apod/";

// The API's two error forms: {"error": {"code": ..., "message": ...}} from the gateway and
// {"code": 400, "msg": ...} from the service.
void FailOnErrorMessage(const json& root)
{
    if (const json* error = Member(root, "error"); error && error->is_object()) {
        const auto code = OptionalText(*error, "code");
        const auto message = OptionalText(*error, "message");
        std::string reason = code.value_or("");
        // Code "A" and message "b" give "A: b"; a message alone has no separator.
        if (message) reason += (reason.empty() ? "" : ": ") + *message;
        Fail(reason.empty() ? "the answer is an error"
                            : CleanSourceField(reason, kDescriptionCharacters));
    }
    if (const json* message = Member(root, "msg"); message && message->is_string()) {
        Fail(CleanSourceField(message->get<std::string>(), kDescriptionCharacters));
    }
}

// "https://apod.nasa.gov/apod/ap261217.html": the page of the day's picture.
std::string ApodPage(const CalendarDateTime& day)
{
    char name[32];
    // Each part is padded to two digits: the year 2005 gives "05" and month 3 gives "03".
    std::snprintf(name, sizeof name, "ap%02d%02d%02d.html", day.Year() % 100, day.Month(),
                  day.Day());
    return std::string(kApodPages) + name;
}

std::vector<PictureOffer> ReadAnswer(int httpStatus, std::string_view body,
                                     const CalendarDateTime& requestedDay)
{
    const json root = ParseBody(httpStatus, body);
    // Comes before the status check so that the service's own message is reported rather than a
    // bare status number; it returns when neither error form is present.
    FailOnErrorMessage(root);
    if (!IsSuccess(httpStatus)) FailWithStatus(httpStatus);

    PictureOffer offer;
    offer.source = SourceName::Apod;
    const auto date = OptionalText(root, "date");
    // A missing date falls back to the requested day, while one that cannot be parsed fails.
    const auto day = date ? ParseDay(*date) : requestedDay;
    if (!day) Fail("the answer's date is not a date");
    offer.day = *day;

    const std::string mediaType = RequiredText(root, "media_type");
    std::optional<std::string> pictureReference;
    if (mediaType == "image") {
        const std::string url = RequiredText(root, "url");
        pictureReference = OptionalText(root, "hdurl");
        if (pictureReference) {
            const auto smaller = WebAddress(url, kApodPages);
            // The smaller picture is only a spare here, so an address that is unusable or the same
            // as hdurl is left out without failing.
            if (smaller && *smaller != *pictureReference) offer.fallbackPictureUrl = *smaller;
        } else {
            pictureReference = url;
        }
    } else if (mediaType == "video") {
        pictureReference = OptionalText(root, "thumbnail_url");
        // A video counts as a picture only through its thumbnail.
        if (!pictureReference) NoneThatDay("a video");
    } else {
        NoneThatDay("not a picture");
    }
    const auto pictureUrl = WebAddress(*pictureReference, kApodPages);
    if (!pictureUrl) Fail("the picture's address is not a web address");
    offer.pictureUrl = *pictureUrl;

    offer.title = CleanSourceField(RequiredText(root, "title"), kTitleCharacters);
    // RequiredText accepts an empty string, so emptiness is checked here, after cleaning.
    if (offer.title.empty()) Fail("the answer's picture has no title");
    offer.description =
        CleanSourceField(OptionalText(root, "explanation").value_or(""), kDescriptionCharacters);
    offer.author =
        CleanSourceField(OptionalText(root, "copyright").value_or(""), kAuthorCharacters);
    if (offer.author.empty()) offer.author = "NASA";
    offer.link = ApodPage(offer.day);
    return {offer};
}

}  // namespace

SourceAnswer ParseApodAnswer(int httpStatus, std::string_view body, const CalendarDateTime& day)
{
    return Answer([&]() -> SourceAnswer { return ReadAnswer(httpStatus, body, day); });
}
