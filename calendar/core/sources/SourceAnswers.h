#pragma once

// The three sources' answers read into picture offers. Whatever the body holds (no JSON, the
// wrong types, missing fields, an error message) the result is offers or a reason, never a
// crash or an exception.

#include <string_view>
#include <variant>

#include "calendar/core/sources/PictureOffer.h"
#include "calendar/core/sources/SourceSettings.h"
#include "platform/base/CalendarDateTime.h"

// Field lengths in characters that the window shows in full; the still's name cuts further.
inline constexpr std::size_t kTitleCharacters = 80;
inline constexpr std::size_t kDescriptionCharacters = 400;
inline constexpr std::size_t kAuthorCharacters = 60;
inline constexpr std::size_t kLicenceCharacters = 40;

// Commons' picture of the day for `day`, asked at `address`.
SourceAnswer ParseWikimediaAnswer(int httpStatus, std::string_view body, std::string_view address,
                                  const CalendarDateTime& day);
// APOD's picture for the day it names, else for `day`.
SourceAnswer ParseApodAnswer(int httpStatus, std::string_view body, const CalendarDateTime& day);
// Bing's pictures of its last days, relative addresses resolved against `address`.
SourceAnswer ParseBingAnswer(int httpStatus, std::string_view body, std::string_view address);

// The offer of the day, or why there is none: the answer's own reason, or "no picture that day"
// when the answer offers other days only (Bing keeps eight; APOD may answer with another day).
std::variant<PictureOffer, NoPicture> OfferForDay(const SourceAnswer& answer,
                                                  const CalendarDateTime& day);

// The parser of the source, with what the request was made with.
SourceAnswer ParseSourceAnswer(SourceName source, const SourceSettings& settings,
                               const CalendarDateTime& day, int httpStatus, std::string_view body);
