/*
 * Sends an answer to the parser of its source and picks one day's offer from the result.
 */
#include "calendar/core/sources/SourceAnswers.h"

SourceAnswer ParseSourceAnswer(SourceName source, const SourceSettings& settings,
                               const CalendarDateTime& day, int httpStatus, std::string_view body)
{
    switch (source) {
    case SourceName::Wikimedia:
        return ParseWikimediaAnswer(httpStatus, body, settings.Of(source).address, day);
    case SourceName::Apod:
        return ParseApodAnswer(httpStatus, body, day);
    case SourceName::Bing:
        return ParseBingAnswer(httpStatus, body, settings.Of(source).address);
    }
    // Reached only with a value outside the enumeration; a new source needs its own case above.
    return NoPicture{NoPicture::Kind::SourceFailed, "an unknown source"};
}

std::variant<PictureOffer, NoPicture> OfferForDay(const SourceAnswer& answer,
                                                  const CalendarDateTime& day)
{
    if (const auto* noPicture = std::get_if<NoPicture>(&answer)) return *noPicture;
    for (const PictureOffer& offer : std::get<std::vector<PictureOffer>>(answer)) {
        // Times of day are ignored, and the first offer wins if two share a day. A NoPicture
        // answer has already been passed on with its own reason.
        if (offer.day.DateOnly() == day.DateOnly()) return offer;
    }
    return NoPicture{NoPicture::Kind::NoneThatDay, "no picture that day"};
}
