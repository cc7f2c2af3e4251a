// The pairs of lists behind the telephone book and the notes, with a simple ASCII rule in place
// of the window's case-insensitive one: no Qt, no display.

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "calendar/core/entries/EntryPairs.h"

namespace {

// Returns a negative, zero or positive number as strcmp does. When one key is a prefix of the
// other the lengths decide: "Al" against "Alice" gives 2 - 5 = -3, so the shorter key comes first
// and an empty key comes before all others.
int CompareAsciiWithoutCase(std::string_view a, std::string_view b)
{
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        // std::tolower is undefined for negative values other than EOF, which a plain char above
        // 0x7F can give.
        const int x = std::tolower(static_cast<unsigned char>(a[i]));
        const int y = std::tolower(static_cast<unsigned char>(b[i]));
        if (x != y) return x - y;
    }
    return static_cast<int>(a.size()) - static_cast<int>(b.size());
}

class EntryPairsTest : public ::testing::Test {
protected:
    // Declared before pairs_, which works on these same lists and is initialised from them.
    std::vector<std::string> keys_, values_;
    EntryPairs pairs_{keys_, values_, CompareAsciiWithoutCase};
};

TEST_F(EntryPairsTest, InsertKeepsTheOrderAndPutsEqualKeysAfterTheOlderOnes)
{
    for (const auto& [key, value] : std::vector<std::pair<std::string, std::string>>{
             {"bob", "1"}, {"Alice", "2"}, {"alice", "3"}, {"Alice", "4"}, {"", "5"}}) {
        pairs_.Insert(key, value);
    }
    EXPECT_EQ(keys_, (std::vector<std::string>{"", "Alice", "alice", "Alice", "bob"}));
    EXPECT_EQ(values_, (std::vector<std::string>{"5", "2", "3", "4", "1"}));
    // The three keys equal to "ALICE" stand at 1 to 3: insertion goes after the last of them, the
    // search returns the first.
    EXPECT_EQ(pairs_.InsertionIndex("ALICE"), 4u);
    EXPECT_EQ(pairs_.FindEqual("ALICE"), 1u);
    EXPECT_EQ(pairs_.FindEqual("Al"), std::nullopt);
    EXPECT_EQ(pairs_.FindFirst([](std::string_view key) { return key.starts_with('b'); }), 4u);
    EXPECT_EQ(pairs_.FindFirst([](std::string_view key) { return key.starts_with('z'); }),
              std::nullopt);

    // Drops "Alice" with "2", so index 1 is now "alice" and its "3" is replaced.
    pairs_.Remove(1);
    pairs_.SetValue(1, "three");
    EXPECT_EQ(keys_, (std::vector<std::string>{"", "alice", "Alice", "bob"}));
    EXPECT_EQ(values_, (std::vector<std::string>{"5", "three", "4", "1"}));
}

TEST_F(EntryPairsTest, ListsFromElsewhereAreOrderedWithTheirValuesAndEvenedUp)
{
    // Five keys against six values: the surplus "no header" is dropped, and the two apples keep
    // their order.
    keys_ = {"Dates", "apple", "cherry", "Banana", "apple"};
    values_ = {"m-Dates", "m-apple-1", "m-cherry", "m-Banana", "m-apple-2", "no header"};
    EXPECT_TRUE(pairs_.BringIntoOrder());
    EXPECT_EQ(keys_, (std::vector<std::string>{"apple", "apple", "Banana", "cherry", "Dates"}));
    EXPECT_EQ(values_, (std::vector<std::string>{"m-apple-1", "m-apple-2", "m-Banana", "m-cherry",
                                                 "m-Dates"}));
    EXPECT_FALSE(pairs_.BringIntoOrder());

    // A key without a value gets an empty one.
    keys_.push_back("zebra");
    EXPECT_TRUE(pairs_.BringIntoOrder());
    EXPECT_EQ(values_.back(), "");
}

}  // namespace
