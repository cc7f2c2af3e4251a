#include "calendar/core/sources/SourceSettings.h"

#include <algorithm>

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
    for (const SourceName source : kAllSources) add(source);
    return order;
}

std::vector<SourceName> EnabledSources(const SourceSettings& settings)
{
    std::vector<SourceName> enabled;
    for (const SourceName source : settings.order) {
        if (settings.Of(source).enabled &&
            std::find(enabled.begin(), enabled.end(), source) == enabled.end())
            enabled.push_back(source);
    }
    return enabled;
}
