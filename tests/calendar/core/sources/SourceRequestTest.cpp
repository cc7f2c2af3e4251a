/*
 * Pins the text-level rules that fetching from the picture sources depends on: the URL built for a
 * source and day, the settings that choose and order the sources, the Bing market derived from a
 * locale, and the test for a Bing link. The checks call free functions with plain values and
 * compare exact results, so no request is sent. Much of the work is done by tables whose rows pair
 * an input with its expected output.
 */
#include <gtest/gtest.h>

#include <string>

#include "calendar/core/sources/SourceRequest.h"
#include "calendar/core/sources/SourceSettings.h"
#include "tests/calendar/core/sources/SourceAnswerShapes.h"

using source_test::Day;

TEST(SourceRequest, EachSourceIsAskedForTheDayWithItsValuesEscaped)
{
    SourceSettings settings;
    // The key holds '&', '=' and a space, so left unescaped it would split into further query
    // parameters. The expected URL has %26, %3D and %20; the space is not written as '+'.
    settings.apodKey = "a&b=c d";
    settings.bingMarket = "de-DE";
    struct RequestCase {
        SourceName source;
        std::string url;
    };
    // The day reaches the URL differently in each row: inside the escaped page title for
    // Wikimedia, as a date parameter for Apod, and not at all for Bing, whose URL asks for eight
    // entries from index 0.
    const RequestCase cases[] = {
        {SourceName::Wikimedia,
         "https://commons.wikimedia.org/w/api.php?action=query&format=json&formatversion=2"
         "&generator=images&titles=Template%3APotd%2F2026-01-05&prop=imageinfo"
         "&iiprop=url%7Cmime%7Csize%7Cextmetadata&iiurlwidth=1920"
         "&iiextmetadatafilter=ObjectName%7CImageDescription%7CArtist%7CLicenseShortName"
         "&iiextmetadatalanguage=en"},
        {SourceName::Apod,
         "https://api.nasa.gov/planetary/apod?api_key=a%26b%3Dc%20d&date=2026-01-05&thumbs=true"},
        {SourceName::Bing,
         "https://www.bing.com/HPImageArchive.aspx?format=js&idx=0&n=8&mkt=de-DE"},
    };
    for (const RequestCase& row : cases) {
        EXPECT_EQ(SourceRequestUrl(row.source, settings, Day(2026, 1, 5)), row.url);
    }
    // A configured address replaces the scheme and host, and its trailing slashes are dropped, so
    // "bing//" still gives a single '/' before the file name.
    settings.Of(SourceName::Bing).address = "http://127.0.0.1:8080/bing//";
    EXPECT_EQ(SourceRequestUrl(SourceName::Bing, settings, Day(2026, 1, 5)),
              "http://127.0.0.1:8080/bing/HPImageArchive.aspx?format=js&idx=0&n=8&mkt=de-DE");
}

TEST(SourceSettings, EverySourceIsOffAndTheOrderIsMadeWhole)
{
    const SourceSettings defaults;
    EXPECT_TRUE(EnabledSources(defaults).empty());
    EXPECT_EQ(defaults.apodKey, "DEMO_KEY");
    EXPECT_EQ(defaults.Of(SourceName::Apod).address, "https://api.nasa.gov");

    // The unknown key is skipped, the second "bing" is ignored, and Apod, which was not named, is
    // appended, so the order still holds each source once.
    EXPECT_EQ(OrderFromKeys({"bing", "nonsense", "bing", "wikimedia"}),
              (std::vector<SourceName>{SourceName::Bing, SourceName::Wikimedia, SourceName::Apod}));
    SourceSettings settings;
    settings.order = {SourceName::Bing, SourceName::Apod, SourceName::Wikimedia};
    settings.Of(SourceName::Wikimedia).enabled = true;
    settings.Of(SourceName::Bing).enabled = true;
    // Enabled sources come out in the configured order: Bing precedes Wikimedia although it was
    // switched on second, and Apod is left out.
    EXPECT_EQ(EnabledSources(settings),
              (std::vector<SourceName>{SourceName::Bing, SourceName::Wikimedia}));
    for (const SourceName source : kAllSources) {
        EXPECT_EQ(SourceFromKey(SourceKey(source)), source);
    }
    // Keys match by exact case.
    EXPECT_EQ(SourceFromKey("Bing"), std::nullopt);
}

TEST(SourceSettings, BingsMarketComesFromTheLocale)
{
    // A market needs a two-letter language and a two-letter territory, and the encoding and
    // modifier suffixes are cut off first. Anything else falls back to en-US, including
    // "de_&mkt=x", which would otherwise add a parameter to the request.
    const std::pair<const char*, const char*> cases[] = {
        {"de_DE.UTF-8", "de-DE"},
        {"fr_CA", "fr-CA"},
        {"en_GB.UTF-8@euro", "en-GB"},
        {"pt-br", "pt-BR"},
        {"C", "en-US"},
        {"POSIX", "en-US"},
        {"", "en-US"},
        {"de", "en-US"},
        {"C.UTF-8", "en-US"},
        {"x1_DE", "en-US"},
        {"de_DEU", "en-US"},
        {"de_&mkt=x", "en-US"},
    };
    for (const auto& [locale, market] : cases)
        EXPECT_EQ(BingMarketFromLocale(locale), market) << locale;
}

TEST(SourceSettings, BingsPagesAreKnownByTheirHost)
{
    // The host itself decides, after user name, port, letter case and a final dot are set aside. A
    // Bing name in the query, in the path or as the front of a longer host does not count, nor
    // does a scheme other than http or https.
    const std::pair<const char*, bool> cases[] = {
        {"https://www.bing.com/search?q=Moraine+Lake&form=hpcapt", true},
        {"http://bing.com/", true},
        {"HTTPS://WWW.BING.COM.:443/x", true},
        {"https://user@www.bing.com/", true},
        {"https://www.bing.com.example.org/", false},
        {"https://notbing.com/", false},
        {"https://example.org/?u=https://www.bing.com/", false},
        {"https://example.org@evil/www.bing.com", false},
        {"ftp://www.bing.com/", false},
        {"", false},
    };
    for (const auto& [link, bing] : cases) EXPECT_EQ(IsBingLink(link), bing) << link;
}
