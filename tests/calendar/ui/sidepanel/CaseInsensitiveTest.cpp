// The one case-insensitive rule of the side panel's lists: whatever path a comparison takes, its
// result is the one QString::compare(..., Qt::CaseInsensitive) gives.

#include <gtest/gtest.h>

#include <QString>

#include "calendar/ui/sidepanel/CaseInsensitive.h"

namespace {

int Sign(int value) { return (value > 0) - (value < 0); }

TEST(CaseInsensitiveTest, ComparisonIsQtsCaseInsensitiveCompare)
{
    const char* const texts[] = {"",       "a",     "A",      "apple", "Apple", "Banana", "b",
                                 "_under", "[x",    "Zack",   "zack",  "Zz",    "1st",    "~",
                                 "Ärger",  "arger", "Łukasz", "lukas", "Éa",    "ea",     "東京駅",
                                 "ß",      "SS",    "Ω",      "ω",     "\xF0\x9F\x98\x80 smile"};
    for (const char* a : texts) {
        for (const char* b : texts) {
            const int qt = QString::compare(QString::fromUtf8(a), QString::fromUtf8(b),
                                            Qt::CaseInsensitive);
            EXPECT_EQ(Sign(CompareWithoutCase(a, b)), Sign(qt)) << a << " / " << b;
        }
    }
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
