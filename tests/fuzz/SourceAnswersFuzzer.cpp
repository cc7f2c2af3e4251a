// Any bytes as the answer of each picture source, with a success and an error status: reading
// never crashes, and every offer it makes becomes a well-formed still name that reads back as
// the fields it was made of.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <variant>

#include "calendar/core/allocations/AllocationList.h"
#include "calendar/core/media/StillCollection.h"
#include "calendar/core/media/StillName.h"
#include "calendar/core/sources/OfferStill.h"
#include "calendar/core/sources/SourceAnswers.h"

namespace {

void CheckOffers(const SourceAnswer& answer)
{
    const auto* offers = std::get_if<std::vector<PictureOffer>>(&answer);
    if (!offers) return;
    if (offers->empty()) __builtin_trap();
    const StillCollection noStills("/nonexistent/");
    const AllocationList noAllocations;
    for (const PictureOffer& offer : *offers) {
        if (!offer.day.IsValid()) __builtin_trap();
        if (!offer.pictureUrl.starts_with("http://") && !offer.pictureUrl.starts_with("https://"))
            __builtin_trap();
        const StillNameInput input = StillForOffer(offer, noStills, noAllocations);
        const std::string name = EncodeStillName(input);
        if (!IsWellFormedStillName(name)) __builtin_trap();
        const StillNameFields fields = DecodeStillName(name);
        if (fields.title != input.title || fields.info != input.info || fields.link != input.link)
            __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    const CalendarDateTime day = CalendarDateTime::FromParts(2026, 12, 17);
    for (const int status : {200, 429}) {
        CheckOffers(ParseWikimediaAnswer(status, body, "https://commons.wikimedia.org", day));
        CheckOffers(ParseApodAnswer(status, body, day));
        CheckOffers(ParseBingAnswer(status, body, "https://www.bing.com"));
    }
    return 0;
}
