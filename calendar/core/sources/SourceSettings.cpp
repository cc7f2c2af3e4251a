/*
 * Holds the fixed texts of the sources and works out their order, which are on, Bing's market and
 * whether a link is Bing's. Keys, captions and default addresses come from one table, searched by
 * source or by key. The order functions keep the first place of a source and skip repeats.
 */
#include "calendar/core/sources/SourceSettings.h"

#include <algorithm>

#include "calendar/core/sources/SourceText.h"

namespace {

struct SourceTexts {
    SourceName source;
    std::string_view key, caption, address;
};
constexpr SourceTexts kTexts[] = {
    {SourceName::Wikimedia, "wikimedia", "Wikimedia Commons: picture of the day",
     "https://commons.wikimedia.org"},
    {SourceName::Apod, "apod", "NASA: Astronomy Picture of the Day", "https://api.nasa.gov"},
    {SourceName::Bing, "bing", "Bing: picture of the day", "https://www.bing.com"},
};

const SourceTexts& TextsOf(SourceName source)
{
    // The result is used without a check for the end, so each SourceName needs a row in kTexts.
    return *std::find_if(std::begin(kTexts), std::end(kTexts),
                         [source](const SourceTexts& texts) { return texts.source == source; });
}

}  // namespace

std::string_view SourceKey(SourceName source) { return TextsOf(source).key; }
std::string_view SourceCaption(SourceName source) { return TextsOf(source).caption; }
std::string_view DefaultSourceAddress(SourceName source) { return TextsOf(source).address; }

std::optional<SourceName> SourceFromKey(std::string_view key)
{
    for (const SourceTexts& texts : kTexts) {
        if (texts.key == key) return texts.source;
    }
    return std::nullopt;
}

std::vector<SourceName> OrderFromKeys(const std::vector<std::string>& keys)
{
    std::vector<SourceName> order;
    const auto add = [&order](SourceName source) {
        if (std::find(order.begin(), order.end(), source) == order.end()) order.push_back(source);
    };
    for (const std::string& key : keys) {
        if (const auto source = SourceFromKey(key)) add(*source);
    }
    // Adds the sources the keys left out, since add skips those already there. The keys "bing",
    // "x", "bing" give Bing, Wikimedia, Apod.
    for (const SourceName source : kAllSources) add(source);
    return order;
}

std::vector<SourceName> EnabledSources(const SourceSettings& settings)
{
    std::vector<SourceName> enabled;
    for (const SourceName source : settings.order) {
        // The order is a plain vector that can hold a source twice, so repeats are dropped here as
        // well.
        if (settings.Of(source).enabled &&
            std::find(enabled.begin(), enabled.end(), source) == enabled.end())
            enabled.push_back(source);
    }
    return enabled;
}

namespace {

bool AllLetters(std::string_view text, std::size_t minimum, std::size_t maximum)
{
    return text.size() >= minimum && text.size() <= maximum &&
           std::all_of(text.begin(), text.end(), [](char c) { return IsAsciiLetter(c); });
}

}  // namespace

std::string BingMarketFromLocale(std::string_view localeName)
{
    // Cuts off the encoding and the modifier: "de_DE.UTF-8@euro" becomes "de_DE". Without either,
    // the whole name stays.
    localeName = localeName.substr(0, localeName.find_first_of(".@"));
    const std::size_t separator = localeName.find_first_of("_-");
    if (separator == std::string_view::npos) return std::string(kDefaultBingMarket);
    const std::string_view language = localeName.substr(0, separator);
    const std::string_view territory = localeName.substr(separator + 1);
    // A script part fails the test: "zh_Hans_CN" leaves "Hans_CN" as the territory, which gives
    // the default market.
    if (!AllLetters(language, 2, 3) || !AllLetters(territory, 2, 2))
        return std::string(kDefaultBingMarket);
    std::string market = LowerAscii(language) + "-";
    // The shift to capitals holds only for 'a' to 'z', which AllLetters and LowerAscii have made
    // sure of.
    for (const char c : LowerAscii(territory)) market += static_cast<char>(c - 'a' + 'A');
    return market;
}

bool IsBingLink(std::string_view link)
{
    const std::string lower = LowerAscii(link);
    std::string_view rest = lower;
    if (rest.starts_with("https://")) {
        rest.remove_prefix(8);
    } else if (rest.starts_with("http://")) {
        rest.remove_prefix(7);
    } else {
        return false;
    }
    std::string_view host = rest.substr(0, rest.find_first_of("/?#"));
    if (const std::size_t at = host.rfind('@'); at != std::string_view::npos)
        host.remove_prefix(at + 1);
    host = host.substr(0, host.find(':'));
    while (host.ends_with('.')) host.remove_suffix(1);
    // The dot before the name keeps out hosts that merely end alike, such as "notbing.com".
    return host == "bing.com" || host.ends_with(".bing.com");
}
