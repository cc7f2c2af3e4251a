/*
 * Turns the JSON list of images in Bing's answer into picture offers. ParseBingAnswer hands its
 * arguments to ReadAnswer, which checks the body and the status and gives each entry of "images"
 * to ReadImage. ReadImage fills one offer or fails with an AnswerProblem; ReadAnswer holds on to
 * the first problem and throws it again only when no entry gave an offer.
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

// Bing's terms: its pictures are for use as a desktop background only.
constexpr std::string_view kBingLicence = "for use as wallpaper only";

struct Caption {
    std::string description, author;
};

// "Mountain lake at dawn, Canada (© Jane Doe/Getty Images)": the caption and the author.
Caption SplitCopyright(const std::string& copyright)
{
    // The last mark counts, so an earlier "(©" stays in the description. Without a mark the whole
    // text is the description and the author is empty.
    const std::size_t mark = copyright.rfind("(\xC2\xA9");
    if (mark == std::string::npos) return {copyright, {}};
    const std::size_t close = copyright.find(')', mark);
    // The mark is three bytes: the bracket and the two UTF-8 bytes of ©. "Lake (© Jane)" gives
    // "Lake " and " Jane"; CleanSourceField drops the outer spaces later.
    const std::size_t authorStart = mark + 3;
    return {copyright.substr(0, mark),
            copyright.substr(authorStart,
                             close == std::string::npos ? std::string::npos : close - authorStart)};
}

// The page of a search for the picture with only its search words: the parameters Bing adds to
// follow the click ("&form=hpcapt&filters=HpDate...") take the room a still's name has for it.
std::string WithoutTracking(const std::string& link)
{
    const std::size_t queryStart = link.find('?');
    if (queryStart == std::string::npos) return link;
    // Without a '#' the count is far larger than what is left, and substr stops at the end of the
    // link.
    const std::string_view query =
        std::string_view(link).substr(queryStart + 1, link.find('#') - queryStart - 1);
    std::string kept;
    // For "q=lake&form=x" (13 bytes) the parts are 0 to 6 and 7 to 13; start then becomes 14 and
    // the loop ends.
    for (std::size_t start = 0; start <= query.size();) {
        const std::size_t end = std::min(query.find('&', start), query.size());
        const std::string_view parameter = query.substr(start, end - start);
        if (parameter.starts_with("q=")) {
            if (!kept.empty()) kept += '&';
            kept += parameter;
        }
        start = end + 1;
    }
    // A link without search words stays whole. Otherwise the fragment goes too, since only the
    // part up to '?' is copied.
    return kept.empty() ? link : link.substr(0, queryStart + 1) + kept;
}

PictureOffer ReadImage(const json& image, const std::string& base)
{
    if (!image.is_object()) Fail("the answer's image is not an object");
    PictureOffer offer;
    offer.source = SourceName::Bing;
    const auto day = ParseDay(RequiredText(image, "startdate"));
    if (!day) Fail("the answer's startdate is not a date");
    offer.day = *day;
    const auto pictureUrl = WebAddress(RequiredText(image, "url"), base);
    if (!pictureUrl) Fail("the picture's address is not a web address");
    offer.pictureUrl = *pictureUrl;
    const Caption caption = SplitCopyright(OptionalText(image, "copyright").value_or(""));
    offer.title = CleanSourceField(OptionalText(image, "title").value_or(""), kTitleCharacters);
    offer.description = CleanSourceField(caption.description, kDescriptionCharacters);
    // The description stands in for a missing title, so an entry fails here only when both are
    // empty. A missing author is no failure.
    if (offer.title.empty()) offer.title = CutToCharacters(offer.description, kTitleCharacters);
    if (offer.title.empty()) Fail("the answer's picture has no title");
    offer.author = CleanSourceField(caption.author, kAuthorCharacters);
    offer.licence = kBingLicence;
    offer.shortLink = base + "/";
    offer.link =
        WithoutTracking(LinkOrFallback(OptionalText(image, "copyrightlink"), offer.shortLink));
    return offer;
}

std::vector<PictureOffer> ReadAnswer(int httpStatus, std::string_view body,
                                     std::string_view address)
{
    const json root = ParseBody(httpStatus, body);
    if (!IsSuccess(httpStatus)) FailWithStatus(httpStatus);
    const json& images = RequiredArray(root, "images");
    const std::string base = TrimmedAddress(address);
    // One broken entry costs its own day only.
    std::vector<PictureOffer> offers;
    std::optional<AnswerProblem> firstProblem;
    for (const json& image : images) {
        try {
            offers.push_back(ReadImage(image, base));
        } catch (const AnswerProblem& problem) {
            if (!firstProblem) firstProblem = problem;
        }
    }
    if (offers.empty()) {
        // An empty array leaves no problem behind and ends as NoneThatDay, not as a failed source.
        if (firstProblem) throw *firstProblem;
        NoneThatDay("no pictures");
    }
    return offers;
}

}  // namespace

SourceAnswer ParseBingAnswer(int httpStatus, std::string_view body, std::string_view address)
{
    return Answer([&]() -> SourceAnswer { return ReadAnswer(httpStatus, body, address); });
}
