#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>

#include "calendar/core/media/StillName.h"
#include "platform/base/Cp1252.h"
#include "tests/calendar/core/media/MediaTestSupport.h"

using media_test::Date;
using namespace std::string_literals;

namespace {

// The harbour picture as a Windows-1252 name: â (0xE2) for ':' and é (0xE9) for '/'.
const std::string kHarbour1252 =
    "^Harbour at dawn^Boats\xE2 early light^harbour\xE9"
    "day.htm^0951868800-954460800^0";
// The same name as the adder writes it today: UTF-8.
const std::string kHarbourUtf8 =
    "^Harbour at dawn^Boats\xC3\xA2 early light^harbour\xC3\xA9"
    "day.htm^0951868800-954460800^0";
const std::string kLighthouse = "7^Lighthouse^^^2951868800^1^90-5-0-1";

// A function, not a constant: CalendarDateTime values must not be built during static
// initialisation, before the platform's own constants are set.
CalendarDateTime EpochUtc() { return Date(1970, 1, 1); }

struct DecodeCase {
    std::string name;
    std::string title, info, link;
    int kind;
    CalendarDateTime begin, end;
    int locked;
    bool hasTimer;
    int firstDelayMs, displayTimeMs;
};

void ExpectFields(const StillNameFields& f, const DecodeCase& c)
{
    SCOPED_TRACE(c.name);
    EXPECT_EQ(f.title, c.title);
    EXPECT_EQ(f.info, c.info);
    EXPECT_EQ(f.link, c.link);
    EXPECT_EQ(static_cast<int>(f.kind), c.kind);
    EXPECT_EQ(f.begin, c.begin);
    EXPECT_EQ(f.end, c.end);
    EXPECT_EQ(f.locked, c.locked);
    EXPECT_EQ(f.hasTimer, c.hasTimer);
    EXPECT_EQ(f.firstDelayMs, c.firstDelayMs);
    EXPECT_EQ(f.displayTimeMs, c.displayTimeMs);
}

}  // namespace

TEST(DecodeStillName, ReadsEveryLayoutItMeets)
{
    const CalendarDateTime march1 = Date(2000, 3, 1), march31 = Date(2000, 3, 31);
    const DecodeCase cases[] = {
        {kHarbour1252, "Harbour at dawn", "Boats: early light", "harbour/day.htm", 0, march1,
         march31, 0, false, 0, 0},
        {kHarbourUtf8, "Harbour at dawn", "Boats: early light", "harbour/day.htm", 0, march1,
         march31, 0, false, 0, 0},
        {kLighthouse, "Lighthouse", "", "", 2, march1, march1, 1, true, 90000, 300000},
        // Kind 3 without digits: both dates are the conversion of 0 seconds.
        {"^A^B^C^3^0", "A", "B", "C", 3, EpochUtc(), EpochUtc(), 0, false, 0, 0},
        // A kind byte that is no digit reads as month; the digits after it still count.
        {"^A^B^C^x951868800^0", "A", "B", "C", 0, march1, march1, 0, false, 0, 0},
        // Blanks and '+' before the digits, as atol allows.
        {"^A^B^C^1 +951868800- 954460800^0", "A", "B", "C", 1, march1, march31, 0, false, 0, 0},
        // An extension after the locked digit is ignored; any locked digit is kept as read.
        {"^A^B^C^1951868800^1.jpg", "A", "B", "C", 1, march1, march1, 1, false, 0, 0},
        {"^A^B^C^1951868800^2", "A", "B", "C", 1, march1, march1, 2, false, 0, 0},
        {"^A^B^C^3^x", "A", "B", "C", 3, EpochUtc(), EpochUtc(), 0, false, 0, 0},
        // Unit bytes other than '1' mean seconds; the byte between the units is not examined.
        {"^A^B^C^3^0^10-20-x1y.jpg", "A", "B", "C", 3, EpochUtc(), EpochUtc(), 0, true, 10000,
         20000},
        {"^A^B^C^3^0^2-3-1^1", "A", "B", "C", 3, EpochUtc(), EpochUtc(), 0, true, 120000, 180000},
        // A timer section cut short, without its two numbers or with a display time of 0, is
        // no timer section.
        {"^A^B^C^3^0^", "A", "B", "C", 3, EpochUtc(), EpochUtc(), 0, false, 0, 0},
        {"^A^B^C^3^0^.jpg", "A", "B", "C", 3, EpochUtc(), EpochUtc(), 0, false, 0, 0},
        {"^A^B^C^3^0^90", "A", "B", "C", 3, EpochUtc(), EpochUtc(), 0, false, 0, 0},
        {"^A^B^C^3^0^90-", "A", "B", "C", 3, EpochUtc(), EpochUtc(), 0, false, 0, 0},
        {"^A^B^C^3^0^-5-0-0", "A", "B", "C", 3, EpochUtc(), EpochUtc(), 0, false, 0, 0},
        {"^A^B^C^3^0^90-0-0-1", "A", "B", "C", 3, EpochUtc(), EpochUtc(), 0, false, 0, 0},
        // Without its units the section counts seconds.
        {"^A^B^C^3^0^0-5", "A", "B", "C", 3, EpochUtc(), EpochUtc(), 0, true, 0, 5000},
        // A '^' inside a text field is a separator.
        {"^Ti^tle^info^link^0", "Ti", "tle", "info", 0, EpochUtc(), EpochUtc(), 0, false, 0, 0},
        // Missing separators: the missing fields are empty.
        {"plain.jpg", "", "", "", 0, EpochUtc(), EpochUtc(), 0, false, 0, 0},
        {"^Only title", "Only title", "", "", 0, EpochUtc(), EpochUtc(), 0, false, 0, 0},
        {"", "", "", "", 0, EpochUtc(), EpochUtc(), 0, false, 0, 0},
        // Counts too large for the clock give invalid dates; delays saturate.
        {"^A^B^C^099999999999999999999^0^99999999999-99999999999-1-0", "A", "B", "C", 0,
         CalendarDateTime::Invalid(), CalendarDateTime::Invalid(), 0, true, 2147460000,
         2147483000},
    };
    for (const DecodeCase& c : cases) ExpectFields(DecodeStillName(c.name), c);
}

TEST(DecodeStillName, SubstitutesCharactersInWindows1252AndUtf8Names)
{
    const std::string restored = "\\/:\xC2\xA9?";  // '\' '/' ':' '©' '?' as UTF-8
    // Windows-1252: Ç é â à å as single bytes; other high bytes become their characters.
    const StillNameFields cp1252 = DecodeStillName("^\xC7\xE9\xE2\xE0\xE5^Caf\xE8 \x80^\xC9t\xE9");
    EXPECT_EQ(cp1252.title, restored);
    EXPECT_EQ(cp1252.info, "Caf\xC3\xA8 \xE2\x82\xAC");  // "Cafè €"
    EXPECT_EQ(cp1252.link, "\xC3\x89t/");                  // 'É' is no stored character
    // UTF-8: the same characters as two-byte sequences; others stay as they are.
    const StillNameFields utf8 = DecodeStillName(
        "^\xC3\x87\xC3\xA9\xC3\xA2\xC3\xA0\xC3\xA5^\xE2\x9D\x84 \xC3\xBC^\xC3\x89t\xC3\xA9");
    EXPECT_EQ(utf8.title, restored);
    EXPECT_EQ(utf8.info, "\xE2\x9D\x84 \xC3\xBC");  // "❄ ü"
    EXPECT_EQ(utf8.link, "\xC3\x89t/");
}

TEST(DecodeStillName, ReadsDatesInTheMachinesTimeZone)
{
    // One hour behind UTC, no daylight saving: the period starts at 23:00 the day before.
    const ScopedTimeZone zone("XST1");
    const StillNameFields f = DecodeStillName(kHarbourUtf8);
    EXPECT_EQ(f.begin, Date(2000, 2, 29, 23));
    EXPECT_EQ(f.end, Date(2000, 3, 30, 23));
    EXPECT_EQ(DecodeStillName("^A^B^C^3^0").begin, Date(1969, 12, 31, 23));
}

TEST(DecodeStillName, NamesCutAtEveryPositionReadSanely)
{
    // Each name, cut at every length, must decode without reading past its end, into fields
    // that are valid UTF-8 and prefixes of the full name's fields.
    for (const std::string& full : {kHarbour1252, kHarbourUtf8, kLighthouse,
                                    "x^\xC3\xA9\xE2\x9D\x84^i^l^2 +12-34^1^5-6-1-1.jpg"s}) {
        const StillNameFields whole = DecodeStillName(full);
        for (std::size_t length = 0; length <= full.size(); ++length) {
            const std::string cut = full.substr(0, length);
            SCOPED_TRACE(cut);
            const StillNameFields f = DecodeStillName(cut);
            for (const std::string* text : {&f.title, &f.info, &f.link}) {
                EXPECT_TRUE(IsValidUtf8(*text));
            }
            if (IsValidUtf8(cut) == IsValidUtf8(full)) {
                EXPECT_TRUE(whole.title.starts_with(f.title));
                EXPECT_TRUE(whole.info.starts_with(f.info));
                EXPECT_TRUE(whole.link.starts_with(f.link));
            }
            EXPECT_TRUE(f.kind == AllocationKind::Month || f.kind == whole.kind);
            EXPECT_TRUE(f.locked == 0 || f.locked == whole.locked);
            EXPECT_GE(f.firstDelayMs, 0);
            EXPECT_GE(f.displayTimeMs, 0);
            EXPECT_TRUE(f.begin.IsValid());
        }
    }
}

TEST(DecodeStillName, AnyBytesDecodeIntoValidText)
{
    // Byte soup weighted towards the separators, from a fixed generator so failures repeat.
    std::uint32_t state = 12345;
    const auto next = [&state] { return (state = state * 1103515245u + 12345u) >> 16; };
    for (int round = 0; round < 3000; ++round) {
        std::string name(next() % 300, '\0');
        for (char& byte : name) {
            const unsigned pick = next() % 8;
            byte = pick == 0 ? '^' : pick == 1 ? '-' : pick < 4 ? static_cast<char>('0' + next() % 10)
                                                              : static_cast<char>(next() & 0xFF);
        }
        const StillNameFields f = DecodeStillName(name);
        ASSERT_TRUE(IsValidUtf8(f.title) && IsValidUtf8(f.info) && IsValidUtf8(f.link)) << round;
        const int kind = static_cast<int>(f.kind);
        ASSERT_TRUE(kind >= 0 && kind <= 9 && f.locked >= 0 && f.locked <= 9) << round;
    }
}

TEST(EncodeStillName, WritesTheAddersNames)
{
    using K = AllocationKind;
    struct Case {
        StillNameInput input;
        std::string expected;
    };
    const Case cases[] = {
        {{"Harbour at dawn", "Boats: early light", "harbour/day.htm", K::Month,
          Date(2000, 3, 1), Date(2000, 3, 31, 18, 30), false},
         kHarbourUtf8},
        // The end is written only when the end moment lies after the begin midnight.
        {{"T", "I", "L", K::Day, Date(2000, 3, 1), Date(2000, 3, 1), true}, "^T^I^L^2951868800^1"},
        {{"T", "I", "L", K::Day, Date(2000, 3, 1), Date(2000, 2, 20), false}, "^T^I^L^2951868800^0"},
        {{"T", "I", "L", K::UserDefined, Date(2000, 3, 1), Date(2000, 3, 1, 0, 1),
          false},
         "^T^I^L^1951868800-951868800^0"},
        // No dates for kind 3.
        {{"T", "I", "L", K::None, Date(2000, 3, 1), Date(2000, 3, 31), true}, "^T^I^L^3^1"},
        // Every occurrence of the five characters, '©' included, in UTF-8.
        {{"a\\b/c:d\xC2\xA9" "e?f//", "", "\xC3\xA9", K::None, {}, {}, false},
         "^a\xC3\x87" "b\xC3\xA9" "c\xC3\xA2" "d\xC3\xA0" "e\xC3\xA5" "f\xC3\xA9\xC3\xA9^^\xC3\xA9^3^0"},
    };
    for (const Case& c : cases) EXPECT_EQ(EncodeStillName(c.input), c.expected);
}

TEST(EncodeStillName, WritesLocalMidnightsOfTheWritingMachine)
{
    const ScopedTimeZone zone("XST-2");  // two hours ahead of UTC
    const StillNameInput input{"T", "", "", AllocationKind::Month, Date(2000, 3, 1),
                               Date(2000, 3, 31), false};
    EXPECT_EQ(EncodeStillName(input), "^T^^^0951861600-954453600^0");
    const StillNameFields back = DecodeStillName(EncodeStillName(input));
    EXPECT_EQ(back.begin, Date(2000, 3, 1));
    EXPECT_EQ(back.end, Date(2000, 3, 31));
}

TEST(EncodeStillName, RoundTripsItsFieldsButNotTheStoredCharacters)
{
    const StillNameInput input{"Sea \xE2\x9D\x84 / sky?", "a:b", "c\\d\xC2\xA9",
                               AllocationKind::UserDefined,
                               Date(2001, 12, 24), Date(2002, 1, 2), true};
    const StillNameFields back = DecodeStillName(EncodeStillName(input));
    EXPECT_EQ(back.title, input.title);
    EXPECT_EQ(back.info, input.info);
    EXPECT_EQ(back.link, input.link);
    EXPECT_EQ(back.kind, AllocationKind::UserDefined);
    EXPECT_EQ(back.begin, Date(2001, 12, 24));
    EXPECT_EQ(back.end, Date(2002, 1, 2));
    EXPECT_EQ(back.locked, 1);
    EXPECT_FALSE(back.hasTimer);
    // A title with é comes back with '/' in its place.
    const StillNameInput cafe{"Caf\xC3\xA9", "", "", AllocationKind::None, {}, {}, false};
    EXPECT_EQ(DecodeStillName(EncodeStillName(cafe)).title, "Caf/");
}

TEST(ClearStillAllocation, TurnsTheKindFieldIntoThreeAndKeepsEveryOtherByte)
{
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {"^A^B^C^0951868800-954460800^1", "^A^B^C^3^1"},
        {"x^A^B^C^2951868800^0.jpg", "x^A^B^C^3^0.jpg"},
        {"^A^B^C", std::nullopt},
        {"^A^B^C^", std::nullopt},
        {"", std::nullopt},
        {"^A^B^C^^1", "^A^B^C^3^1"},
        {"^A^B^C^0951868800", "^A^B^C^3"},
        {kLighthouse, "7^Lighthouse^^^3^1^90-5-0-1"},
        {"\xE9p^\xE0^B\xFF^C\xC3^0951868800^1^5-5-0-0\xE5", "\xE9p^\xE0^B\xFF^C\xC3^3^1^5-5-0-0\xE5"},
    };
    for (const auto& [name, expected] : cases) EXPECT_EQ(ClearStillAllocation(name), expected) << name;
    const StillNameFields cleared = DecodeStillName(*ClearStillAllocation(kHarbour1252));
    EXPECT_EQ(cleared.kind, AllocationKind::None);
    EXPECT_EQ(cleared.begin, EpochUtc());
    EXPECT_EQ(cleared.end, EpochUtc());
    EXPECT_EQ(cleared.info, "Boats: early light");
}

TEST(IsWellFormedStillName, AcceptsWhatTheWritersAndPacksProduceAndNothingElse)
{
    const std::pair<std::string, bool> cases[] = {
        {kHarbour1252, true},
        {kHarbourUtf8, true},
        {kLighthouse, true},
        {"^A^B^C^3^0", true},                      // no dates
        {"x^A^B^C^2951868800^0.jpg", true},        // prefix and extension
        {"^A^B^C^0951868800-954460800^1", true},
        {std::string(248, 'a') + "^^^^3^0", true}, // 255 bytes
        {std::string(249, 'a') + "^^^^3^0", false},
        {"", false},
        {"readme.txt", false},
        {".^A^B^C^3^0", false},                    // hidden: the scan skips it
        {"^A^B^C^3", false},                       // ends before the locked digit
        {"^A^B^C^3^", false},
        {"^A^B^C^3^x", false},
        {"^A^B^C^x^0", false},                     // kind not a digit
        {"^A^B^C^012a^0", false},                  // begin not a count
        {"^A^B^C^0951868800-^0", false},           // '-' without an end
        {"^A^B^C^0-5-6^0", false},
        {"^A^B^C", false},
        {"a/^A^B^C^3^0", false},
        {"^A^B^C^3^0"s + '\0' + "x", false},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(IsWellFormedStillName(name), expected) << name;
}
