/*
 * Fits a picture offer into the limited bytes of a still's name and recognises a picture the
 * collection already has. StillTextsFor settles the link first and gives the information line the
 * bytes that remain. StillForOffer stores these texts and IsOfferInCollection compares with them,
 * so a change to how they are built also changes which earlier stills are recognised.
 */
#include "calendar/core/sources/OfferStill.h"

#include <algorithm>

#include "calendar/core/allocations/AllocationList.h"
#include "calendar/core/media/StillCollection.h"
#include "calendar/core/sources/SourceRequest.h"
#include "calendar/core/sources/SourceText.h"

namespace {

// Less than this of a description says nothing; the credit then stands alone.
constexpr std::size_t kShortestDescriptionBytes = 12;
constexpr std::string_view kCreditSeparator = " - ";

std::string ChooseLink(const PictureOffer& offer)
{
    // A link is taken whole or not at all, as a cut one would lead elsewhere. Sizes are stored
    // bytes, where '/', ':', '?' and '\' count twice: 96 bytes with one ':' and five '/' count as
    // 102 and do not fit.
    for (const std::string* link : {&offer.link, &offer.compactLink, &offer.shortLink}) {
        if (!link->empty() && StoredNameBytes(*link) <= kStillLinkBytes) return *link;
    }
    return {};
}

// "Photo: author, licence", "Photo: author" or "licence".
std::string Credit(const PictureOffer& offer)
{
    if (offer.author.empty()) return offer.licence;
    std::string credit = "Photo: " + offer.author;
    if (!offer.licence.empty()) credit += ", " + offer.licence;
    return credit;
}

bool TitleTaken(const StillCollection& stills, const std::string& title)
{
    return !stills.FindStillNameByTitle(title).empty();
}

std::string UniqueTitle(const PictureOffer& offer, const StillCollection& stills)
{
    const std::string title = CutToStoredBytes(offer.title, kStillTitleBytes);
    if (!TitleTaken(stills, title)) return title;
    const std::string day = IsoDay(offer.day);
    for (int count = 1;; ++count) {
        const std::string suffix =
            " (" + day + (count == 1 ? "" : ", " + std::to_string(count)) + ")";
        // The cut starts from the full title and leaves room for the suffix. " (2026-12-17)" takes
        // 13 bytes and leaves 57 for the title; with ", 2" it takes 16 and leaves 54.
        const std::string dated =
            CutToStoredBytes(offer.title, kStillTitleBytes - StoredNameBytes(suffix)) + suffix;
        if (!TitleTaken(stills, dated)) return dated;
    }
}

bool DayAlreadyAllocated(const AllocationList& allocations, const CalendarDateTime& day)
{
    return allocations.FindAllocation(day, AllocationKind::Day) != nullptr ||
           allocations.FindAllocation(day, AllocationKind::UserDefined) != nullptr;
}

}  // namespace

OfferStillTexts StillTextsFor(const PictureOffer& offer)
{
    OfferStillTexts texts;
    texts.link = ChooseLink(offer);
    // The title's full 70 bytes are set aside however short it is, so the information line does
    // not depend on the title or an added day. The link takes at most 100, so at least 65 remain
    // and the subtraction cannot wrap.
    const std::size_t infoBytes = kStillTextBytes - kStillTitleBytes - StoredNameBytes(texts.link);
    const std::string credit = CutToStoredBytes(Credit(offer), infoBytes);
    const std::size_t creditBytes = StoredNameBytes(credit);
    const std::size_t separatorBytes = credit.empty() ? 0 : kCreditSeparator.size();
    std::string description;
    // With 65 bytes of room, a credit of 40 leaves 22 for the description after the separator. A
    // credit of 51 would leave 11, under the shortest, and stands alone.
    if (creditBytes + separatorBytes + kShortestDescriptionBytes <= infoBytes) {
        description = CutToStoredBytes(offer.description, infoBytes - creditBytes - separatorBytes);
    }
    if (description.empty()) {
        texts.info = credit;
    } else if (credit.empty()) {
        texts.info = description;
    } else {
        texts.info = description + std::string(kCreditSeparator) + credit;
    }
    return texts;
}

StillNameInput StillForOffer(const PictureOffer& offer, const StillCollection& stills,
                             const AllocationList& allocations)
{
    OfferStillTexts texts = StillTextsFor(offer);
    StillNameInput input;
    input.title = UniqueTitle(offer, stills);
    input.info = std::move(texts.info);
    input.link = std::move(texts.link);
    input.kind =
        DayAlreadyAllocated(allocations, offer.day) ? AllocationKind::None : AllocationKind::Day;
    input.beginDay = offer.day.DateOnly();
    input.endMoment = input.beginDay;
    input.locked = false;
    return input;
}

bool IsOfferInCollection(const PictureOffer& offer, const StillCollection& stills)
{
    const OfferStillTexts texts = StillTextsFor(offer);
    // A short link stands for the source or the day, not for the picture alone.
    const bool ownLink = !offer.link.empty() && offer.link != offer.shortLink;
    // An empty compact link is skipped, or it would match every still without a link. The last
    // test needs the information line as well, because different pictures can share a short link.
    return std::any_of(stills.begin(), stills.end(), [&](const StillRecord& still) {
        return (ownLink && still.link == offer.link) ||
               (!offer.compactLink.empty() && still.link == offer.compactLink) ||
               (still.link == texts.link && still.info == texts.info);
    });
}
