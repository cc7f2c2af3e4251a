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
    return NoPicture{NoPicture::Kind::SourceFailed, "an unknown source"};
}
