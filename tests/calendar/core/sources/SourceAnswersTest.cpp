/*
 * Feeds answers to the parsers of the three sources and checks what comes out: a list of offers,
 * or a NoPicture with its kind and reason. In the tables each row starts from the source's seed
 * answer, changes one thing, and is sent as text with an HTTP status through BodyOf, the parser
 * and CheckAnswer. The last tests cover what lies around the parsers: the choice of parser by
 * source, the address taken from the settings, and the search for one day's offer.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <variant>

#include "calendar/core/sources/SourceAnswers.h"
#include "tests/calendar/core/sources/SourceAnswerShapes.h"

using nlohmann::json;
using source_test::BingEightDays;
using source_test::Day;
using source_test::SeedAnswer;

namespace {

// What a case expects: offers (the fields given are checked on the first one) or no picture of
// a kind with a reason that contains the text given.
struct Expected {
    std::optional<NoPicture::Kind> noPicture = {};
    std::string reasonPart = {};
    // An empty text here means that the field isn't compared, so a row names just the fields its
    // change is about.
    std::string pictureUrl = {}, title = {}, description = {}, author = {}, licence = {}, link = {};
};

// A row with neither change nor rawBody sends the seed answer as it is. rawBody is for bodies that
// a JSON value can't produce, such as an HTML page or JSON cut off in the middle.
struct AnswerCase {
    const char* name;
    int status;
    std::function<void(json&)> change;
    Expected expected;
    std::string rawBody = {};  // when set, sent in place of the changed seed answer
};

// The two kinds must not be mixed up: the first means that the source answered and has no picture
// to give, the second that the answer was an error or couldn't be used.
constexpr auto kNone = NoPicture::Kind::NoneThatDay;
constexpr auto kFailed = NoPicture::Kind::SourceFailed;

// A failed assert leaves this function but not the test that called it, so the rows after a
// failing one still run. The trace adds the row's name to each failure.
void CheckAnswer(const AnswerCase& row, const SourceAnswer& answer)
{
    SCOPED_TRACE(row.name);
    const Expected& expected = row.expected;
    if (expected.noPicture) {
        const auto* noPicture = std::get_if<NoPicture>(&answer);
        ASSERT_NE(noPicture, nullptr);
        EXPECT_EQ(noPicture->kind, *expected.noPicture);
        // Looks for a part of the reason, so the wording around it may change without breaking the
        // row.
        EXPECT_NE(noPicture->reason.find(expected.reasonPart), std::string::npos)
            << noPicture->reason;
        return;
    }
    const auto* offers = std::get_if<std::vector<PictureOffer>>(&answer);
    // The reason is read just when the assert fails, which is when the answer holds a NoPicture;
    // at another time std::get would throw.
    ASSERT_NE(offers, nullptr) << std::get<NoPicture>(answer).reason;
    ASSERT_FALSE(offers->empty());
    // Just the first offer is compared, which is why a row about a broken first entry can expect
    // the title of the second.
    const PictureOffer& offer = offers->front();
    const auto check = [](const std::string& wanted, const std::string& actual) {
        if (!wanted.empty()) {
            EXPECT_EQ(actual, wanted);
        }
    };
    check(expected.pictureUrl, offer.pictureUrl);
    check(expected.title, offer.title);
    check(expected.description, offer.description);
    check(expected.author, offer.author);
    check(expected.licence, offer.licence);
    check(expected.link, offer.link);
}

// The seed file is read anew for each row, so one row's change can't reach the next. A rawBody
// wins over any change.
std::string BodyOf(const AnswerCase& row, const std::string& source)
{
    if (!row.rawBody.empty()) return row.rawBody;
    json answer = SeedAnswer(source);
    if (row.change) row.change(answer);
    return answer.dump();
}

// Returns a reference into the answer, so that assigning to it or erasing from it changes the
// answer itself. The seed must have this path, as the non-const operator[] would otherwise add
// empty values along it.
json& CommonsInfo(json& answer) { return answer["query"]["pages"][0]["imageinfo"][0]; }

}  // namespace

TEST(WikimediaAnswer, ReadsEachCase)
{
    const std::string thumb =
        "https://upload.wikimedia.org/wikipedia/commons/thumb/a/ab/"
        "Lago_di_Braies%2C_Dolomites%2C_Italy.jpg/1920px-Lago_di_Braies%2C_Dolomites%2C_Italy.jpg";
    // A picture address that isn't a web address fails the whole answer, while a bad page link is
    // replaced by the day's template page: without the picture there is nothing to offer, without
    // its page there is.
    const AnswerCase cases[] = {
        {"a normal day",
         200,
         nullptr,
         {.pictureUrl = thumb,
          .title = "Lago di Braies, Dolomites, Italy",
          .description = "Lake Braies at dawn, seen from the north shore & the boathouse.",
          .author = "Diego Delso",
          .licence = "CC BY-SA 4.0",
          .link = "https://commons.wikimedia.org/wiki/File:Lago_di_Braies,_Dolomites,_Italy.jpg"}},
        {"a PNG rendition of an SVG",
         200,
         [](json& a) {
             // The original is an SVG but the rendition is a PNG, and the rendition's address is
             // the one offered, so the original's type must not rule the picture out.
             CommonsInfo(a)["mime"] = "image/svg+xml";
             CommonsInfo(a)["thumburl"] =
                 "https://upload.wikimedia.org/thumb/Map.svg/1920px-Map.svg.png";
         },
         {.pictureUrl = "https://upload.wikimedia.org/thumb/Map.svg/1920px-Map.svg.png"}},
        {"a rendition without scheme",
         200,
         [](json& a) { CommonsInfo(a)["thumburl"] = "//upload.wikimedia.org/x.jpg"; },
         {.pictureUrl = "https://upload.wikimedia.org/x.jpg"}},
        {"no rendition: the original",
         200,
         [](json& a) { CommonsInfo(a).erase("thumburl"); },
         {.pictureUrl = "https://upload.wikimedia.org/wikipedia/commons/a/ab/"
                        "Lago_di_Braies%2C_Dolomites%2C_Italy.jpg"}},
        {"no object name: the file name",
         200,
         [](json& a) {
             // "File:" and the last extension are taken off, nothing more: "File:Mountain
             // lake.tar.jpg" gives "Mountain lake.tar".
             CommonsInfo(a)["extmetadata"].erase("ObjectName");
             a["query"]["pages"][0]["title"] = "File:Mountain lake.tar.jpg";
         },
         {.title = "Mountain lake.tar"}},
        {"neither object name nor file name",
         200,
         [](json& a) {
             // Both sources of a title are present but come to nothing, the tag once markup is
             // removed and the file name once its prefix is gone. Being there isn't enough; the
             // cleaned text has to hold something.
             CommonsInfo(a)["extmetadata"]["ObjectName"]["value"] = "<br>";
             a["query"]["pages"][0]["title"] = "File: ";
         },
         {.noPicture = kFailed, .reasonPart = "has no title"}},
        {"no template page that day",
         200,
         [](json& a) {
             // The whole query is absent, which counts as a day without a picture and not as a
             // failure.
             a = {{"batchcomplete", true}};
         },
         {.noPicture = kNone, .reasonPart = "no picture"}},
        {"a missing page",
         200,
         [](json& a) {
             a["query"]["pages"][0] = {{"title", "File:Gone.jpg"}, {"missing", true}};
         },
         {.noPicture = kNone, .reasonPart = "no picture"}},
        {"a picture address of another scheme",
         200,
         [](json& a) { CommonsInfo(a)["thumburl"] = "file:///etc/passwd"; },
         {.noPicture = kFailed, .reasonPart = "web address"}},
        {"a page link of another scheme: the day's template page",
         200,
         [](json& a) { CommonsInfo(a)["descriptionurl"] = "javascript:alert(1)"; },
         {.link = "https://commons.wikimedia.org/wiki/Template:Potd/2026-12-17"}},
        {"imageinfo of the wrong type",
         200,
         [](json& a) { a["query"]["pages"][0]["imageinfo"] = "none"; },
         {.noPicture = kFailed, .reasonPart = "imageinfo is not a list"}},
        {"an artist that is a number",
         200,
         [](json& a) { CommonsInfo(a)["extmetadata"]["Artist"]["value"] = 42; },
         {.noPicture = kFailed, .reasonPart = "value is not text"}},
        {"pages of the wrong type",
         200,
         [](json& a) {
             // nlohmann reads this list of one pair as an object, {"0": 1}, where the parser
             // expects a list.
             a["query"]["pages"] = {{"0", 1}};
         },
         {.noPicture = kFailed, .reasonPart = "pages is not a list"}},
        {"the API's error",
         200,
         [](json& a) {
             // The error comes with status 200, so the status alone can't tell success from
             // failure. Its markup is removed before it becomes the reason.
             a = {{"error", {{"code", "badvalue"}, {"info", "Unrecognized <b>value</b>"}}}};
         },
         {.noPicture = kFailed, .reasonPart = "Unrecognized value"}},
        {"a server error page",
         503,
         nullptr,
         {.noPicture = kFailed, .reasonPart = "HTTP status 503"},
         "<html>Busy</html>"},
        {"JSON cut off",
         200,
         nullptr,
         {.noPicture = kFailed, .reasonPart = "not JSON"},
         R"({"query":{"pages":[{"title")"},
        {"a JSON list",
         200,
         nullptr,
         {.noPicture = kFailed, .reasonPart = "not a JSON object"},
         "[1,2,3]"},
    };
    for (const AnswerCase& row : cases) {
        // The address ends in a slash here, and the links built from it must not get a second one.
        CheckAnswer(row, ParseWikimediaAnswer(row.status, BodyOf(row, "wikimedia"),
                                              "https://commons.wikimedia.org/", Day(2026, 12, 17)));
    }
}

TEST(ApodAnswer, ReadsEachCase)
{
    // The page link follows the date in the answer and not the day asked for: 1999-01-02 gives
    // ap990102, although 17 December 2026 is passed in. A date must also exist in the calendar, so
    // 2026-02-30 is refused in spite of its right form.
    const AnswerCase cases[] = {
        {"a normal day",
         200,
         nullptr,
         {.pictureUrl = "https://apod.nasa.gov/apod/image/2612/HeartNebula_Doe_4000.jpg",
          .title = "The Heart Nebula",
          .author = "Jane Doe",
          .licence = "",
          .link = "https://apod.nasa.gov/apod/ap261217.html"}},
        {"no large picture",
         200,
         [](json& a) { a.erase("hdurl"); },
         {.pictureUrl = "https://apod.nasa.gov/apod/image/2612/HeartNebula_Doe_1080.jpg"}},
        {"no copyright: NASA's", 200, [](json& a) { a.erase("copyright"); }, {.author = "NASA"}},
        {"the day the answer names",
         200,
         [](json& a) { a["date"] = "1999-01-02"; },
         {.link = "https://apod.nasa.gov/apod/ap990102.html"}},
        {"a video with a thumbnail",
         200,
         [](json& a) {
             // For a video the url is a player page and no picture, so the thumbnail's address is
             // offered in its place.
             a["media_type"] = "video";
             a["url"] = "https://www.youtube.com/embed/abc?rel=0";
             a.erase("hdurl");
             a["thumbnail_url"] = "https://img.youtube.com/vi/abc/0.jpg";
         },
         {.pictureUrl = "https://img.youtube.com/vi/abc/0.jpg"}},
        {"a video without a thumbnail",
         200,
         [](json& a) {
             // With neither a large picture nor a thumbnail the url must not be used as a picture,
             // and the day counts as one without.
             a["media_type"] = "video";
             a["url"] = "https://www.youtube.com/embed/abc?rel=0";
             a.erase("hdurl");
         },
         {.noPicture = kNone, .reasonPart = "a video"}},
        {"another kind of media",
         200,
         [](json& a) { a["media_type"] = "other"; },
         {.noPicture = kNone, .reasonPart = "not a picture"}},
        {"over the rate limit",
         429,
         [](json& a) {
             // One of two error forms: an object under "error", whose code and message are joined
             // with a colon for the reason.
             a = {{"error",
                   {{"code", "OVER_RATE_LIMIT"},
                    {"message", "You have exceeded your rate limit. Try again later."}}}};
         },
         {.noPicture = kFailed,
          .reasonPart = "OVER_RATE_LIMIT: You have exceeded your rate limit. Try again later."}},
        {"a day out of range",
         400,
         [](json& a) {
             // The other form has code and msg at the top level, and the msg alone is looked for.
             // In both forms the source's own words reach the reason, which says more than the
             // status number.
             a = {{"code", 400},
                  {"msg", "Date must be between Jun 16, 1995 and Dec 17, 2026."},
                  {"service_version", "v1"}};
         },
         {.noPicture = kFailed,
          .reasonPart = "Date must be between Jun 16, 1995 and Dec 17, 2026."}},
        {"an error status without JSON",
         502,
         nullptr,
         {.noPicture = kFailed, .reasonPart = "HTTP status 502"},
         "Bad Gateway"},
        {"a title that is a number",
         200,
         [](json& a) { a["title"] = 7; },
         {.noPicture = kFailed, .reasonPart = "title is not text"}},
        {"no title",
         200,
         [](json& a) { a.erase("title"); },
         {.noPicture = kFailed, .reasonPart = "has no title"}},
        {"a date that is no day",
         200,
         [](json& a) { a["date"] = "2026-02-30"; },
         {.noPicture = kFailed, .reasonPart = "not a date"}},
        {"a scheme written large is written small",
         200,
         [](json& a) { a["hdurl"] = "HttpS://apod.nasa.gov/x.jpg"; },
         {.pictureUrl = "https://apod.nasa.gov/x.jpg"}},
        {"a picture address of another scheme",
         200,
         [](json& a) { a["hdurl"] = "ftp://apod.nasa.gov/x.jpg"; },
         {.noPicture = kFailed, .reasonPart = "web address"}},
    };
    for (const AnswerCase& row : cases) {
        CheckAnswer(row, ParseApodAnswer(row.status, BodyOf(row, "apod"), Day(2026, 12, 17)));
    }
}

TEST(BingAnswer, ReadsEachCase)
{
    const AnswerCase cases[] = {
        {"a normal day",
         200,
         nullptr,
         {.pictureUrl = "https://www.bing.com/th?id=OHR.MountainLake_EN-US1234567890_1920x1080.jpg"
                        "&rf=LaDigue_1920x1080.jpg&pid=hp",
          .title = "Mountain lake",
          .description = "Moraine Lake in Banff National Park, Alberta, Canada",
          .author = "Jane Doe/Getty Images",
          .licence = "for use as wallpaper only",
          .link = "https://www.bing.com/search?q=Moraine+Lake"}},
        {"no title: the caption",
         200,
         [](json& a) { a["images"][0].erase("title"); },
         {.title = "Moraine Lake in Banff National Park, Alberta, Canada"}},
        {"a copyright without author",
         200,
         [](json& a) { a["images"][0]["copyright"] = "Moraine Lake"; },
         {.description = "Moraine Lake"}},
        {"no page link: Bing's own",
         200,
         [](json& a) { a["images"][0].erase("copyrightlink"); },
         {.link = "https://www.bing.com/"}},
        {"a first entry that is broken: the next one",
         200,
         [](json& a) { a["images"][0]["startdate"] = 20261217; },
         {.title = "Winter visitor"}},
        {"every entry broken",
         200,
         [](json& a) {
             // Both entries are spoilt in different ways, so none is left to fall back on, and the
             // answer becomes a failure instead of an empty list.
             a["images"][0]["url"] = "file:///etc/passwd";
             a["images"][1]["url"] = "javascript:alert(1)";
         },
         {.noPicture = kFailed, .reasonPart = "web address"}},
        {"no entries",
         200,
         [](json& a) { a["images"] = json::array(); },
         {.noPicture = kNone, .reasonPart = "no pictures"}},
        {"no list",
         200,
         [](json& a) { a.erase("images"); },
         {.noPicture = kFailed, .reasonPart = "has no images"}},
        {"an error status", 500, nullptr, {.noPicture = kFailed, .reasonPart = "HTTP status 500"}},
    };
    for (const AnswerCase& row : cases) {
        CheckAnswer(row, ParseBingAnswer(row.status, BodyOf(row, "bing"), "https://www.bing.com"));
    }
}

TEST(BingAnswer, GivesEightDaysWithPicturesAtTheAddress)
{
    const SourceAnswer read =
        ParseBingAnswer(200, BingEightDays().dump(), "http://127.0.0.1:8080/bing/");
    const auto& offers = std::get<std::vector<PictureOffer>>(read);
    ASSERT_EQ(offers.size(), 8u);
    for (int back = 0; back < 8; ++back) {
        // The offers keep the order of the answer, newest first: index 0 is 17 December and index
        // 7 is 10 December.
        EXPECT_EQ(offers[back].day, Day(2026, 12, 17 - back));
        EXPECT_EQ(offers[back].pictureUrl,
                  "http://127.0.0.1:8080/th?id=OHR.Day" + std::to_string(back) + ".jpg");
    }
}

TEST(SourceAnswer, EachSourceGoesToItsOwnParser)
{
    SourceSettings settings;
    // An address unlike the usual one, so that finding it at the start of the picture's address
    // proves that the settings reach the parser.
    settings.Of(SourceName::Bing).address = "http://127.0.0.1:9";
    const std::string bing = SeedAnswer("bing").dump();
    const auto read = ParseSourceAnswer(SourceName::Bing, settings, Day(2026, 12, 17), 200, bing);
    ASSERT_TRUE(std::holds_alternative<std::vector<PictureOffer>>(read));
    EXPECT_TRUE(std::get<std::vector<PictureOffer>>(read)[0].pictureUrl.starts_with(
        "http://127.0.0.1:9/th?id="));
    const std::string apod = SeedAnswer("apod").dump();
    const auto fromApod =
        ParseSourceAnswer(SourceName::Apod, settings, Day(2026, 12, 17), 200, apod);
    EXPECT_EQ(std::get<std::vector<PictureOffer>>(fromApod)[0].source, SourceName::Apod);
}

TEST(SourceAnswer, TheOfferOfTheDayOrWhyThereIsNone)
{
    const SourceAnswer bing =
        ParseBingAnswer(200, SeedAnswer("bing").dump(), "https://www.bing.com");
    // The time of day is left out of the comparison: 8:30 on 16 December finds the offer of that
    // date.
    const auto found = OfferForDay(bing, CalendarDateTime::FromParts(2026, 12, 16, 8, 30));
    ASSERT_TRUE(std::holds_alternative<PictureOffer>(found));
    EXPECT_EQ(std::get<PictureOffer>(found).title, "Winter visitor");
    // The answer is good but doesn't reach back to this day, so the result is NoneThatDay and not
    // a failure.
    const auto older = OfferForDay(bing, Day(2026, 12, 9));
    ASSERT_TRUE(std::holds_alternative<NoPicture>(older));
    EXPECT_EQ(std::get<NoPicture>(older).kind, NoPicture::Kind::NoneThatDay);
    // An answer that is already a NoPicture is handed on with its kind and reason, so the cause of
    // the failure isn't lost in the search for a day.
    const NoPicture failure{NoPicture::Kind::SourceFailed, "HTTP status 500"};
    EXPECT_EQ(std::get<NoPicture>(OfferForDay(failure, Day(2026, 12, 17))), failure);
}
