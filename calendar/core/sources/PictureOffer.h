#pragma once

// What a source's answer offers: pictures for days, or the reason there is none.

#include <string>
#include <variant>
#include <vector>

#include "calendar/core/sources/SourceSettings.h"
#include "platform/base/CalendarDateTime.h"

// One picture a source offers for one day. The texts are plain and cleaned (SourceText.h); the
// addresses are absolute http or https addresses.
struct PictureOffer {
    SourceName source = SourceName::Wikimedia;
    CalendarDateTime day;  // 00:00 of the picture's day
    std::string pictureUrl;
    // A smaller rendition of the same picture (APOD's url beside its hdurl), downloaded when the
    // picture cannot be; may be empty.
    std::string fallbackPictureUrl;
    std::string title, description, author, licence;
    std::string link;  // the picture's own page
    // The same page at a shorter address (Commons' page number), for a name that cannot hold
    // the link; may be empty.
    std::string compactLink;
    // A shorter page for the picture (the day's page, the source's own), for a name that cannot
    // hold the link and in place of a link the source did not give; may be empty.
    std::string shortLink;

    bool operator==(const PictureOffer&) const = default;
};

struct NoPicture {
    enum class Kind {
        NoneThatDay,   // the source answered: a video day, no picture of the day
        SourceFailed,  // an error status, an error message, an answer that makes no sense
    };
    Kind kind = Kind::NoneThatDay;
    std::string reason;  // plain words: "a video", "OVER_RATE_LIMIT: You have exceeded ..."

    bool operator==(const NoPicture&) const = default;
};

// Never an empty list: an answer without pictures is a NoPicture.
using SourceAnswer = std::variant<std::vector<PictureOffer>, NoPicture>;
