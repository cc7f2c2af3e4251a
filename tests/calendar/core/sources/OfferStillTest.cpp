/*
 * Follows a picture offer on its way to a still: StillForOffer picks title, info, link and kind,
 * EncodeStillName turns them into a file name, and DecodeStillName must give the same texts back.
 * Most offers are parsed from the seed answers, so a change in a parser or a seed file shows up
 * here too. Where stills must already exist, their names are put into a temporary folder, and
 * ScanStills has to run after each addition before the collection knows them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <variant>

#include "calendar/core/allocations/AllocationList.h"
#include "calendar/core/media/StillCollection.h"
#include "calendar/core/media/StillName.h"
#include "calendar/core/sources/OfferStill.h"
#include "calendar/core/sources/SourceAnswers.h"
#include "tests/calendar/core/media/MediaTestSupport.h"
#include "tests/calendar/core/sources/SourceAnswerShapes.h"

using media_test::TempFolder;
using nlohmann::json;
using source_test::BingEightDays;
using source_test::Day;
using source_test::SeedAnswer;

namespace {

// An answer that holds no offers becomes an empty list, so callers that index the result have to
// check its size first.
std::vector<PictureOffer> Offers(const SourceAnswer& answer)
{
    const auto* offers = std::get_if<std::vector<PictureOffer>>(&answer);
    return offers ? *offers : std::vector<PictureOffer>{};
}

// The change edits a freshly read answer before it is parsed. If the parser refuses the result, an
// empty offer comes back and the caller's expectations on title or link fail instead of this
// helper.
PictureOffer ApodOffer(const std::function<void(json&)>& change = nullptr)
{
    json answer = SeedAnswer("apod");
    if (change) change(answer);
    const auto offers = Offers(ParseApodAnswer(200, answer.dump(), Day(2026, 12, 17)));
    return offers.empty() ? PictureOffer{} : offers.front();
}

// The name the still is written under, checked the way the Stills folder's scan and a pack
// check it, read back.
StillNameFields WrittenAndReadBack(const StillNameInput& input)
{
    const std::string name = EncodeStillName(input);
    // Expectations rather than asserts, because a fatal GoogleTest assert can't be used in a
    // function that returns a value. Decoding therefore goes on after a failure, and the name is
    // printed.
    EXPECT_TRUE(IsWellFormedStillName(name)) << name;
    // The size is in bytes, so a character such as the ellipsis counts three times. 255 is the
    // usual limit for one file name.
    EXPECT_LE(name.size(), 255u);
    return DecodeStillName(name);
}

AllocationEntry Entry(AllocationKind kind, const CalendarDateTime& begin,
                      const CalendarDateTime& end, AllocationState state)
{
    return AllocationEntry{begin, end, kind, "Chosen", state};
}

}  // namespace

TEST(OfferStill, ANormalDayBecomesAStillForItsDay)
{
    // This collection is never scanned, so no title counts as taken and the offer's own title is
    // kept.
    const StillCollection noStills("/nonexistent/");
    const StillNameInput input = StillForOffer(ApodOffer(), noStills, AllocationList{});
    EXPECT_EQ(input.title, "The Heart Nebula");
    // The explanation is cut and closed with an ellipsis, the bytes E2 80 A6, and the photographer
    // is added after the cut, so a long text can't push the credit out.
    EXPECT_EQ(input.info,
              "What's happening in the Heart Nebula? The large emission nebula dubbed IC 1805 "
              "looks, in part,\xE2\x80\xA6 - Photo: Jane Doe");
    EXPECT_EQ(input.link, "https://apod.nasa.gov/apod/ap261217.html");
    EXPECT_EQ(input.kind, AllocationKind::Day);
    EXPECT_EQ(input.beginDay, Day(2026, 12, 17));
    EXPECT_FALSE(input.locked);
    const StillNameFields read = WrittenAndReadBack(input);
    EXPECT_EQ(read.title, input.title);
    EXPECT_EQ(read.info, input.info);
    EXPECT_EQ(read.link, input.link);
    EXPECT_EQ(read.kind, AllocationKind::Day);
    // The input carries one day, and the name gives it back as both begin and end of the period.
    EXPECT_EQ(read.begin, Day(2026, 12, 17));
    EXPECT_EQ(read.end, Day(2026, 12, 17));
}

TEST(OfferStill, HostileTextsGiveAWellFormedNameThatReadsBackAsWritten)
{
    const std::string hostileTitle =
        "A^B/C\\D:E?F\x01G\nH\xE2\x80\xAEI\xC3\xA9 " + std::string(300, 'x') + " end";
    const PictureOffer offer = ApodOffer([&](json& a) {
        a["title"] = hostileTitle;
        a["explanation"] = "<p>Full of <b>markup</b> &amp; entities&nbsp;&mdash; " +
                           std::string(400, 'y') + "</p>";
        a["copyright"] = "Ann <i>Author</i>^ \x7F";
    });
    const StillNameInput input =
        StillForOffer(offer, StillCollection("/nonexistent/"), AllocationList{});
    const StillNameFields read = WrittenAndReadBack(input);
    EXPECT_EQ(read.title, input.title);
    EXPECT_EQ(read.info, input.info);
    // The caret comes back as the look-alike CB 86, since carets part the fields of a name. The
    // control character and the newline become spaces, the override is dropped, and the accented
    // letter is split into e and a combining accent, CC 81. Slash, backslash, colon and question
    // mark survive the round trip. The literal is broken after \x86 because the B that follows
    // would be read as another hex digit.
    EXPECT_TRUE(
        read.title.starts_with("A\xCB\x86"
                               "B/C\\D:E?F G HIe\xCC\x81 xxx"))
        << read.title;
    EXPECT_TRUE(read.title.ends_with("\xE2\x80\xA6"));
    EXPECT_TRUE(read.info.starts_with("Full of markup & entities \xE2\x80\x94 yyy")) << read.info;
    // The credit is cleaned like the other texts: tags, the delete character and the trailing
    // space go, and the caret is replaced. It still stands whole behind the shortened explanation.
    EXPECT_TRUE(read.info.ends_with("\xE2\x80\xA6 - Photo: Ann Author\xCB\x86")) << read.info;
    EXPECT_EQ(read.link, "https://apod.nasa.gov/apod/ap261217.html");
    EXPECT_EQ(read.kind, AllocationKind::Day);
}

TEST(OfferStill, ATitleAnotherStillHasGetsTheDay)
{
    TempFolder folder("sources-titles");
    // The text after the first caret is the title, here the very one the offer brings.
    folder.AddFile("^The Heart Nebula^^^3^0");
    StillCollection stills(folder.Slashed());
    stills.ScanStills();
    EXPECT_EQ(StillForOffer(ApodOffer(), stills, AllocationList{}).title,
              "The Heart Nebula (2026-12-17)");

    // Now the dated title is taken as well, so a number has to follow the day inside the brackets.
    folder.AddFile("^The Heart Nebula (2026-12-17)^^^3^0");
    stills.ScanStills();
    EXPECT_EQ(StillForOffer(ApodOffer(), stills, AllocationList{}).title,
              "The Heart Nebula (2026-12-17, 2)");

    // A long title is cut so that the day still fits.
    const PictureOffer longTitle = ApodOffer([](json& a) { a["title"] = std::string(90, 'T'); });
    // The title is stored in the form StillForOffer gives it while it is still free, so that the
    // next call meets exactly that title as taken.
    folder.AddFile("^" + StillForOffer(longTitle, stills, AllocationList{}).title + "^^^3^0");
    stills.ScanStills();
    const std::string dated = StillForOffer(longTitle, stills, AllocationList{}).title;
    // The ellipsis takes 3 bytes and the day with its space and brackets 13, so the letters get at
    // most kStillTitleBytes less 16.
    EXPECT_TRUE(dated.ends_with("\xE2\x80\xA6 (2026-12-17)")) << dated;
    EXPECT_LE(dated.size(), kStillTitleBytes);
}

TEST(OfferStill, ADayAlreadyAllocatedKeepsItsAllocation)
{
    const CalendarDateTime day = Day(2026, 12, 17);
    struct AllocationCase {
        const char* name;
        std::vector<AllocationEntry> entries;
        AllocationKind kind;
    };
    // An entry for the day itself or a user-defined period around it, whatever its state here,
    // leaves the new still without an allocation. A month that contains the day doesn't count, nor
    // does the neighbouring day, so the still takes its day.
    const AllocationCase cases[] = {
        {"nothing allocated", {}, AllocationKind::Day},
        {"the day, locked",
         {Entry(AllocationKind::Day, day, day, AllocationState::Locked)},
         AllocationKind::None},
        {"the day, not locked",
         {Entry(AllocationKind::Day, day, day, AllocationState::FromPicture)},
         AllocationKind::None},
        {"a user-defined period around it",
         {Entry(AllocationKind::UserDefined, Day(2026, 12, 10), Day(2026, 12, 20),
                AllocationState::Added)},
         AllocationKind::None},
        {"its month only",
         {Entry(AllocationKind::Month, Day(2026, 12, 1), Day(2026, 12, 31),
                AllocationState::FromPicture)},
         AllocationKind::Day},
        {"the day before",
         {Entry(AllocationKind::Day, Day(2026, 12, 16), Day(2026, 12, 16),
                AllocationState::Locked)},
         AllocationKind::Day},
    };
    for (const AllocationCase& row : cases) {
        AllocationList allocations;
        for (const AllocationEntry& entry : row.entries) allocations.Append(entry);
        const StillNameInput input =
            StillForOffer(ApodOffer(), StillCollection("/nonexistent/"), allocations);
        EXPECT_EQ(input.kind, row.kind) << row.name;
        const StillNameFields read = WrittenAndReadBack(input);
        EXPECT_EQ(read.kind, row.kind) << row.name;
        // The begin day is compared just for stills that claim their day; for kind None the kind
        // alone has to survive the name.
        if (row.kind == AllocationKind::Day) {
            EXPECT_EQ(read.begin, day) << row.name;
        }
    }
}

TEST(OfferStill, ALinkTooLongForTheNameGivesWayToTheShortOne)
{
    PictureOffer offer = ApodOffer();
    // This link has 164 characters, the short one below 59.
    offer.link = "https://commons.wikimedia.org/wiki/File:" + std::string(120, 'L') + ".jpg";
    offer.shortLink = "https://commons.wikimedia.org/wiki/Template:Potd/2026-12-17";
    EXPECT_EQ(StillTextsFor(offer).link, offer.shortLink);
    // With both links too long the field stays empty; a link is dropped whole and not cut, as a
    // cut one would lead elsewhere.
    offer.shortLink = offer.link;
    EXPECT_EQ(StillTextsFor(offer).link, "");
    offer.description = std::string(500, 'd');
    const StillNameInput input =
        StillForOffer(offer, StillCollection("/nonexistent/"), AllocationList{});
    EXPECT_EQ(WrittenAndReadBack(input).info, input.info);
    EXPECT_TRUE(input.info.ends_with(" - Photo: Jane Doe"));
}

TEST(OfferStill, OfBingsEightDaysOnlyTheOneFetchedIsThere)
{
    json answer = BingEightDays();
    // Two days without a page link share Bing's own: they are told apart by their info lines.
    answer["images"][3].erase("copyrightlink");
    answer["images"][5].erase("copyrightlink");
    const std::vector<PictureOffer> offers =
        Offers(ParseBingAnswer(200, answer.dump(), "https://www.bing.com"));
    ASSERT_EQ(offers.size(), 8u);

    TempFolder folder("sources-bing");
    StillCollection stills(folder.Slashed());
    // Day 2 has a page link of its own and day 3 has none. The collection isn't scanned until both
    // names are written.
    for (const int fetched : {2, 3}) {
        folder.AddFile(EncodeStillName(StillForOffer(offers[fetched], stills, AllocationList{})));
    }
    stills.ScanStills();
    for (int day = 0; day < 8; ++day) {
        // Day 5 is the telling one: it shares its link with the stored day 3, but its caption is
        // "Caption 5" and not "Caption 3", so it must count as new.
        EXPECT_EQ(IsOfferInCollection(offers[day], stills), day == 2 || day == 3) << day;
    }
}

// Links as the sources send them: Bing's search page loses the parameters that follow the click
// and keeps its search words; a Commons file page too long for the name is kept by its page
// number before the day's template page stands in.
TEST(OfferStill, RealLengthLinksKeepThePicturesOwnPage)
{
    struct Row {
        const char* what;
        SourceName source;
        std::function<void(json&)> change;
        std::string storedLink;
    };
    // The link is captured by value because the returned function outlives the call that made it.
    const auto commonsLink = [](const std::string& link) {
        return [link](json& a) { a["query"]["pages"][0]["imageinfo"][0]["descriptionurl"] = link; };
    };
    // The Commons rows go through the choices in turn: the page with 58 characters is kept, the
    // one with 105 gives way to the page number's link with 54, and without a number the day's
    // template page with 59 is stored.
    const Row rows[] = {
        {"Bing's page with its tracking parameters", SourceName::Bing,
         [](json& a) {
             a["images"][0]["copyrightlink"] =
                 "https://www.bing.com/search?q=Moraine+Lake+Banff&form=hpcapt&filters=HpDate%3a%"
                 "2220261217_0800%22";
         },
         "https://www.bing.com/search?q=Moraine+Lake+Banff"},
        {"Bing's page with the search words after another parameter", SourceName::Bing,
         [](json& a) {
             // The search words come second here, so cutting the link at its first ampersand would
             // lose them.
             a["images"][0]["copyrightlink"] =
                 "https://www.bing.com/search?form=hpcapt&q=Moraine+Lake+Banff+National+Park&"
                 "filters=HpDate%3a%2220261217_0800%22";
         },
         "https://www.bing.com/search?q=Moraine+Lake+Banff+National+Park"},
        {"a Commons file page that fits", SourceName::Wikimedia,
         commonsLink("https://commons.wikimedia.org/wiki/File:Lago_di_Braies.jpg"),
         "https://commons.wikimedia.org/wiki/File:Lago_di_Braies.jpg"},
        {"a Commons file page of a long name", SourceName::Wikimedia,
         commonsLink("https://commons.wikimedia.org/wiki/"
                     "File:Lago_di_Braies_at_dawn_from_the_north_shore,_Dolomites,_Italy.jpg"),
         "https://commons.wikimedia.org/w/index.php?curid=123456"},
        {"a long Commons file page without a page number", SourceName::Wikimedia,
         [&](json& a) {
             commonsLink("https://commons.wikimedia.org/wiki/"
                         "File:Lago_di_Braies_at_dawn_from_the_north_shore,_Dolomites,_Italy.jpg")(a);
             a["query"]["pages"][0].erase("pageid");
         },
         "https://commons.wikimedia.org/wiki/Template:Potd/2026-12-17"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const bool bing = row.source == SourceName::Bing;
        json answer = SeedAnswer(bing ? "bing" : "wikimedia");
        row.change(answer);
        const std::vector<PictureOffer> offers =
            bing ? Offers(ParseBingAnswer(200, answer.dump(), "https://www.bing.com"))
                 : Offers(ParseWikimediaAnswer(200, answer.dump(), "https://commons.wikimedia.org",
                                               Day(2026, 12, 17)));
        ASSERT_FALSE(offers.empty());
        const StillNameInput input =
            StillForOffer(offers.front(), StillCollection("/nonexistent/"), AllocationList{});
        EXPECT_EQ(WrittenAndReadBack(input).link, row.storedLink);

        TempFolder folder("sources-links");
        StillCollection stills(folder.Slashed());
        folder.AddFile(EncodeStillName(input));
        stills.ScanStills();
        // The name may hold a shortened link that differs from the offer's own, and the offer must
        // still be recognised by it.
        EXPECT_TRUE(IsOfferInCollection(offers.front(), stills));
    }
}
