#pragma once

// The request each source answers with the picture of a day.

#include <string>
#include <string_view>

#include "calendar/core/sources/SourceSettings.h"
#include "platform/base/CalendarDateTime.h"

// "%XX" of the byte, in capitals.
void AppendPercentEncoded(std::string& out, unsigned char byte);

// Every byte but the unreserved ones (letters, digits, "-._~") as %XX.
std::string PercentEncode(std::string_view text);

// The address without the '/' characters it ends with.
std::string TrimmedAddress(std::string_view address);

// "YYYY-MM-DD" of a valid date.
std::string IsoDay(const CalendarDateTime& day);

// The whole GET address for the day at the source's address. Bing's answer covers the last
// eight days whatever the day; its request is the same for all of them.
std::string SourceRequestUrl(SourceName source, const SourceSettings& settings,
                             const CalendarDateTime& day);
