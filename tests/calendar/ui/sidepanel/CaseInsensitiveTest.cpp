// The one case-insensitive rule of the side panel's lists: letters compare by their lower-case
// (folded) form, so "_" and "[" come before every letter; other characters by their UTF-16
// code, so accented and non-Latin letters come after Z.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "calendar/ui/sidepanel/CaseInsensitive.h"

namespace {

int Sign(int value) { return (value > 0) - (value < 0); }

TEST(CaseInsensitiveTest, OrderOfPairsOfTexts)
{
    struct Case {
        const char* a;
        const char* b;
        int order;  // -1: a before b, 0: together, 1: a after b
    };
    const Case cases[] = {
        // ASCII
        {"", "a", -1},
        {"a", "A", 0},
        {"apple", "Apple", 0},
        {"Banana", "b", 1},          // the longer one after
        {"Zz", "zack", 1},
        {"_under", "apple", -1},     // 0x5F before the folded letters, after the upper-case ones
        {"[x", "Apple", -1},
        {"~", "zack", 1},
        {"1st", "a", -1},
        {"Zack", "zack", 0},
        // Beyond ASCII
        {"Ärger", "ärger", 0},
        {"Ärger", "arger", 1},
        {"Ärger", "Zack", 1},
        {"Łukasz", "lukas", 1},
        {"Łukasz", "łUKASZ", 0},
        {"Éa", "éA", 0},
        {"Éa", "ea", 1},
        {"ß", "SS", 1},              // simple folding: ß stays one letter, after s
        {"Ω", "ω", 0},
        {"Ω", "zz", 1},
        {"東京駅", "Zack", 1},
        {"\xF0\x9F\x98\x80 smile", "東京駅", 1},
        {"ıgdır", "igdir", 1},      // dotless i is a letter of its own
        {"apple", "Äpfel", -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Sign(CompareWithoutCase(c.a, c.b)), c.order) << c.a << " / " << c.b;
        EXPECT_EQ(Sign(CompareWithoutCase(c.b, c.a)), -c.order) << c.b << " / " << c.a;
    }
}

// Texts of both kinds sorted together: one order, equal texts in the order they came.
TEST(CaseInsensitiveTest, SortingMixesAsciiAndOtherTextsInOneOrder)
{
    using Texts = std::vector<std::string>;
    Texts texts = {"",   "a",      "A",  "apple",  "Apple", "Banana", "b",        "_under", "[x",
                   "Zack", "zack", "Zz", "1st",    "~",     "Ärger",  "arger",    "Łukasz", "lukas",
                   "Éa", "ea",     "東京駅", "ß", "SS",    "Ω",      "ω",        "\xF0\x9F\x98\x80 smile"};
    std::stable_sort(texts.begin(), texts.end(), [](const std::string& a, const std::string& b) {
        return CompareWithoutCase(a, b) < 0;
    });
    EXPECT_EQ(texts, (Texts{"",      "1st",    "[x",    "_under", "a",   "A",     "apple",
                            "Apple", "arger",  "b",     "Banana", "ea",  "lukas", "SS",
                            "Zack",  "zack",   "Zz",    "~",      "ß",   "Ärger", "Éa",
                            "Łukasz", "Ω",     "ω",     "東京駅", "\xF0\x9F\x98\x80 smile"}));
}

TEST(CaseInsensitiveTest, LetterButtonsMatchTheInitialInUpperCase)
{
    struct Case {
        const char* text;
        char letter;
        bool matches;
    };
    const Case cases[] = {
        {"anna", 'A', true},      {"Anna", 'A', true},     {"Bob", 'A', false},
        {"", 'A', false},         {"1st", 'A', false},     {"Ärger", 'A', false},
        {"ıgdır", 'I', true},     {"東京駅", 'T', false},   {"\xF0\x9F\x98\x80", 'A', false},
        {"\xC3", 'A', false},  // a character cut short
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StartsWithLetter(c.text, c.letter), c.matches) << c.text << " " << c.letter;
    }
}

}  // namespace
