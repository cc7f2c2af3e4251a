#pragma once

// The still a picture offer becomes, and whether the collection already has it.

#include <string>

#include "calendar/core/media/StillName.h"
#include "calendar/core/sources/PictureOffer.h"

class AllocationList;
class StillCollection;

// Bytes of a still's name that its three text fields share: the name holds 255, and its
// separators, kind, date and locked digit take the rest.
inline constexpr std::size_t kStillTextBytes = 235;
inline constexpr std::size_t kStillTitleBytes = 70;
inline constexpr std::size_t kStillLinkBytes = 100;

// The information line and link as the still stores them: "description - Photo: author,
// licence" with the credit kept whole and the description cut to the room the link leaves; the
// link, else its compact form, else the short link, else nothing when none fits.
struct OfferStillTexts {
    std::string info, link;
};
OfferStillTexts StillTextsFor(const PictureOffer& offer);

// The name fields for the offer. The title is unique among the stills: one another still
// already has gets the day added ("Mountain lake (2026-12-17)"). A day allocation for the
// offer's day, unless the list already allocates that day by a day or user-defined entry (locked
// or not): then no allocation, and the picture joins the random ones.
StillNameInput StillForOffer(const PictureOffer& offer, const StillCollection& stills,
                             const AllocationList& allocations);

// True when a still has the offer's own link or its compact form (not a short link put in its
// place), or the link and information line the offer's still would have: the same picture came
// before, on another day or from an earlier fetch.
bool IsOfferInCollection(const PictureOffer& offer, const StillCollection& stills);
