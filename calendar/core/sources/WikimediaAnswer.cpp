/*
 * Turns the JSON answer of a MediaWiki query into a picture offer for the requested day.
 * ParseWikimediaAnswer runs ReadAnswer inside Answer; ReadAnswer walks from the query through its
 * first page to that page's first imageinfo entry and fills one PictureOffer from it. Text fields
 * go through CleanSourceField with a limit of their own, since they may hold HTML. Nothing is kept
 * between calls.
 */
#include <algorithm>
#include <cstdint>
#include <string>

#include "calendar/core/sources/AnswerReading.h"
#include "calendar/core/sources/SourceAnswers.h"
#include "calendar/core/sources/SourceRequest.h"
#include "calendar/core/sources/SourceText.h"

using namespace answer_reading;
using nlohmann::json;

namespace {

// The text of one extmetadata entry ({"value": "...", "source": ...}); nothing when absent.
std::optional<std::string> MetadataValue(const json* metadata, const char* key)
{
    // Null metadata counts as an absent entry, so callers can pass on the result of Member
    // unchecked.
    if (!metadata) return std::nullopt;
    const json* entry = Member(*metadata, key);
    if (!entry) return std::nullopt;
    if (!entry->is_object()) Fail(std::string("the answer's ") + key + " is not an object");
    return OptionalText(*entry, "value");
}

// "Mountain lake" of "File:Mountain lake.jpg".
std::string TitleFromFileName(std::string_view pageTitle)
{
    // The first colon ends the namespace and later ones stay in the title; the last dot starts the
    // extension, so "File:A: b.c.jpg" gives "A: b.c". A dot in first place is kept, as cutting
    // there would leave nothing.
    const std::size_t colon = pageTitle.find(':');
    if (colon != std::string_view::npos) pageTitle.remove_prefix(colon + 1);
    const std::size_t dot = pageTitle.rfind('.');
    if (dot != std::string_view::npos && dot > 0) pageTitle = pageTitle.substr(0, dot);
    return std::string(pageTitle);
}

// Gives exactly one offer when it returns. The steps rely on Fail and NoneThatDay not returning:
// the pointers tested before them are dereferenced right after.
std::vector<PictureOffer> ReadAnswer(int httpStatus, std::string_view body,
                                     std::string_view address, const CalendarDateTime& day)
{
    const json root = ParseBody(httpStatus, body);
    // Looked at before the HTTP status, so that the service's own message is reported rather than
    // a bare status number.
    if (const json* error = Member(root, "error")) {
        const auto info = error->is_object() ? OptionalText(*error, "info") : std::nullopt;
        Fail(info ? CleanSourceField(*info, kDescriptionCharacters) : "the answer is an error");
    }
    if (!IsSuccess(httpStatus)) FailWithStatus(httpStatus);
    // A day without a template page gives an answer without pages.
    const json* query = Member(root, "query");
    if (!query) NoneThatDay("no picture of the day");
    if (!query->is_object()) Fail("the answer's query is not an object");
    const json& pages = RequiredArray(*query, "pages");
    if (pages.empty()) NoneThatDay("no picture of the day");
    const json& page = pages.front();
    if (!page.is_object()) Fail("the answer's page is not an object");
    // Any value except false marks the page as missing, so both true and an empty string count.
    if (const json* missing = Member(page, "missing"); missing && *missing != false)
        NoneThatDay("no picture of the day");
    const json& infos = RequiredArray(page, "imageinfo");
    if (infos.empty() || !infos.front().is_object()) Fail("the answer has no picture information");
    const json& info = infos.front();

    const std::string base = TrimmedAddress(address);
    PictureOffer offer;
    offer.source = SourceName::Wikimedia;
    offer.day = day;
    // The full-size url is required only when there is no thumburl.
    const auto rendition = OptionalText(info, "thumburl");
    const std::string pictureReference = rendition ? *rendition : RequiredText(info, "url");
    const auto pictureUrl = WebAddress(pictureReference, base);
    if (!pictureUrl) Fail("the picture's address is not a web address");
    offer.pictureUrl = *pictureUrl;

    const json* metadata = Member(info, "extmetadata");
    if (metadata && !metadata->is_object()) Fail("the answer's extmetadata is not an object");
    const auto objectName = MetadataValue(metadata, "ObjectName");
    offer.title = CleanSourceField(objectName ? *objectName : "", kTitleCharacters);
    // Tested after cleaning, so an ObjectName holding nothing but tags also falls back to the file
    // name.
    if (offer.title.empty()) {
        offer.title =
            CleanSourceField(TitleFromFileName(RequiredText(page, "title")), kTitleCharacters);
    }
    if (offer.title.empty()) Fail("the answer's picture has no title");
    offer.description = CleanSourceField(MetadataValue(metadata, "ImageDescription").value_or(""),
                                         kDescriptionCharacters);
    offer.author =
        CleanSourceField(MetadataValue(metadata, "Artist").value_or(""), kAuthorCharacters);
    offer.licence = CleanSourceField(MetadataValue(metadata, "LicenseShortName").value_or(""),
                                     kLicenceCharacters);
    // Set before link, which falls back to it.
    offer.shortLink = base + "/wiki/Template:Potd/" + IsoDay(day);
    offer.link = LinkOrFallback(OptionalText(info, "descriptionurl"), offer.shortLink);
    // Without an unsigned pageid the offer keeps its initial compactLink; a pageid of 123 gives an
    // address ending in "curid=123".
    if (const json* id = Member(page, "pageid"); id && id->is_number_unsigned()) {
        offer.compactLink = base + "/w/index.php?curid=" + std::to_string(id->get<std::uint64_t>());
    }
    return {offer};
}

}  // namespace

SourceAnswer ParseWikimediaAnswer(int httpStatus, std::string_view body, std::string_view address,
                                  const CalendarDateTime& day)
{
    return Answer([&]() -> SourceAnswer { return ReadAnswer(httpStatus, body, address, day); });
}
