#pragma once

// The picture-of-the-day sources and what the user set for them. Every source is off until the
// user turns it on; the first source on in the order takes the day.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class SourceName { Wikimedia, Apod, Bing };

inline constexpr std::array<SourceName, 3> kAllSources = {SourceName::Wikimedia, SourceName::Apod,
                                                          SourceName::Bing};

// "wikimedia", "apod", "bing": the names the settings and dovrinctl use.
std::string_view SourceKey(SourceName source);
std::optional<SourceName> SourceFromKey(std::string_view key);
// The words of the source's check box.
std::string_view SourceCaption(SourceName source);
// The public address a source has until the user sets another.
std::string_view DefaultSourceAddress(SourceName source);

inline constexpr std::string_view kDefaultApodKey = "DEMO_KEY";
inline constexpr std::string_view kDefaultBingMarket = "en-US";

struct SourceSetting {
    bool enabled = false;
    std::string address;  // scheme and host, perhaps a port and a path; no trailing '/' needed
};

struct SourceSettings {
    std::vector<SourceName> order{kAllSources.begin(), kAllSources.end()};
    std::array<SourceSetting, kAllSources.size()> sources{
        SourceSetting{false, std::string(DefaultSourceAddress(SourceName::Wikimedia))},
        SourceSetting{false, std::string(DefaultSourceAddress(SourceName::Apod))},
        SourceSetting{false, std::string(DefaultSourceAddress(SourceName::Bing))}};
    std::string apodKey{kDefaultApodKey};
    std::string bingMarket{kDefaultBingMarket};

    SourceSetting& Of(SourceName source) { return sources.at(static_cast<std::size_t>(source)); }
    const SourceSetting& Of(SourceName source) const
    {
        return sources.at(static_cast<std::size_t>(source));
    }

    bool operator==(const SourceSettings&) const = default;
};

// The order as stored, made whole: unknown and repeated names are dropped and the sources it
// leaves out follow in their usual order, so every source appears exactly once.
std::vector<SourceName> OrderFromKeys(const std::vector<std::string>& keys);

// The sources turned on, in the user's order.
std::vector<SourceName> EnabledSources(const SourceSettings& settings);

// Bing's market for a locale name ("de_DE.UTF-8@euro" or "de_DE" gives "de-DE"); en-US for a
// locale without a territory, "C" and "POSIX".
std::string BingMarketFromLocale(std::string_view localeName);

// True for a page of Bing's (bing.com or a host below it, over http or https): its pictures are
// for use as wallpaper only and never go into a pack.
bool IsBingLink(std::string_view link);
