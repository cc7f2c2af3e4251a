/*
 * Builds the address each source is asked at, from the source's settings and the day.
 * SourceRequestUrl trims the address, adds the source's path and lets WithQuery append the
 * parameters, whose values go through PercentEncode.
 */
#include "calendar/core/sources/SourceRequest.h"

#include <cstdio>
#include <utility>
#include <vector>

namespace {

using QueryItems = std::vector<std::pair<std::string_view, std::string>>;

// The keys go in as they are, so they must need no encoding, and the base must not have a query
// yet: the first item gets '?', later ones '&'.
std::string WithQuery(std::string base, const QueryItems& items)
{
    char separator = '?';
    for (const auto& [key, value] : items) {
        base += separator;
        base += key;
        base += '=';
        base += PercentEncode(value);
        separator = '&';
    }
    return base;
}

}  // namespace

void AppendPercentEncoded(std::string& out, unsigned char byte)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    out += '%';
    // The high four bits give the first digit and the low four the second: 0xE9 gives 'E' (14) and
    // '9'.
    out += kHex[byte >> 4];
    out += kHex[byte & 0x0F];
}

std::string PercentEncode(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    // Works byte by byte, so a character beyond ASCII becomes several groups: "é" gives "%C3%A9".
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                                (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' ||
                                byte == '_' || byte == '~';
        if (unreserved) {
            out += c;
        } else {
            AppendPercentEncoded(out, byte);
        }
    }
    return out;
}

std::string TrimmedAddress(std::string_view address)
{
    while (!address.empty() && address.back() == '/') address.remove_suffix(1);
    return std::string(address);
}

std::string IsoDay(const CalendarDateTime& day)
{
    char text[16];
    // The zeros keep the parts at a fixed width, as in "2026-03-05".
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", day.Year(), day.Month(), day.Day());
    return text;
}

std::string SourceRequestUrl(SourceName source, const SourceSettings& settings,
                             const CalendarDateTime& day)
{
    // The paths below begin with '/', so one left at the end of the address would be doubled.
    const std::string address = TrimmedAddress(settings.Of(source).address);
    switch (source) {
    case SourceName::Wikimedia:
        // The values are written plain here and encoded once by WithQuery: "Template:Potd/"
        // becomes "Template%3APotd%2F" and '|' becomes "%7C". Encoding them here too would encode
        // the '%' again.
        return WithQuery(
            address + "/w/api.php",
            {{"action", "query"},
             {"format", "json"},
             {"formatversion", "2"},
             {"generator", "images"},
             {"titles", "Template:Potd/" + IsoDay(day)},
             {"prop", "imageinfo"},
             {"iiprop", "url|mime|size|extmetadata"},
             {"iiurlwidth", "1920"},
             {"iiextmetadatafilter", "ObjectName|ImageDescription|Artist|LicenseShortName"},
             {"iiextmetadatalanguage", "en"}});
    case SourceName::Apod:
        return WithQuery(
            address + "/planetary/apod",
            {{"api_key", settings.apodKey}, {"date", IsoDay(day)}, {"thumbs", "true"}});
    case SourceName::Bing:
        // The day is not used here; OfferForDay finds it among the days of the answer.
        return WithQuery(
            address + "/HPImageArchive.aspx",
            {{"format", "js"}, {"idx", "0"}, {"n", "8"}, {"mkt", settings.bingMarket}});
    }
    return {};
}
