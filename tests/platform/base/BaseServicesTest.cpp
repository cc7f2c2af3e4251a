/*
 * Checks five small services that do not depend on each other: random numbers, number parsing,
 * folder listing, the instance lock and the clock. The listing and lock tests work in the system's
 * temporary folder under fixed names.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/base/Clock.h"
#include "platform/base/CRuntimeRandom.h"
#include "platform/base/FolderListing.h"
#include "platform/base/NumberParsing.h"
#include "platform/base/SingleInstanceLock.h"
#include "tests/support/core/ScopedClockOverride.h"

namespace fs = std::filesystem;

TEST(CRuntimeRandom, MatchesTheCRuntimeSequence)
{
    CRuntimeRandom random;  // seed 1, as the C runtime starts
    EXPECT_EQ(random.Next(), 41);
    EXPECT_EQ(random.Next(), 18467);
    EXPECT_EQ(random.Next(), 6334);
    // Seeding with the starting seed begins the same sequence again.
    random.Seed(1);
    EXPECT_EQ(random.Next(), 41);
}

TEST(NumberParsing, ReadsLikeAtoi)
{
    // Leading blanks and one sign are accepted and reading stops at the first character that is no
    // digit, so "12.TXT" gives 12. Text without a number gives 0, and a number too large stops at
    // the 64-bit maximum.
    const std::pair<const char*, long long> cases[] = {
        {"12.TXT", 12}, {"  +7x", 7}, {"-15", -15}, {"abc", 0}, {"", 0},
        {"0951868800-954460800", 951868800}, {"99999999999999999999999", 9223372036854775807}};
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(ParseLeadingInteger(text), expected) << text;
    }
    EXPECT_EQ(ParseLeadingInt("99999999999"), 2147483647);
}

TEST(FolderListing, ListsFilesAndFoldersByName)
{
    const fs::path folder = fs::temp_directory_path() / "dovrin-listing-test";
    fs::remove_all(folder);
    fs::create_directories(folder / "b-folder");
    for (const char* name : {"c", "a", "B"}) std::ofstream(folder / name) << "x";
    const auto entries = ListFolder(folder.string());
    ASSERT_EQ(entries.size(), 4u);
    // Names are ordered by byte value, so capital "B" (0x42) precedes "a" (0x61), and folders are
    // mixed in with files.
    EXPECT_EQ(entries[0].name, "B");
    EXPECT_EQ(entries[1].name, "a");
    EXPECT_EQ(entries[2].name, "b-folder");
    EXPECT_TRUE(entries[2].isFolder);
    EXPECT_FALSE(entries[2].isRegularFile);
    EXPECT_EQ(entries[3].name, "c");
    EXPECT_TRUE(entries[3].isRegularFile);
    EXPECT_FALSE(entries[3].isFolder);
    EXPECT_TRUE(ListFolder((folder / "missing").string()).empty());
    fs::remove_all(folder);
}

TEST(SingleInstanceLock, SecondHolderIsRefusedUntilTheFirstEnds)
{
    const std::string folder = fs::temp_directory_path().string();
    {
        SingleInstanceLock first("dovrin-lock-test", folder);
        ASSERT_TRUE(first.IsHeld());
        // Refused although both holders live in one process; a lock kept per process, such as an
        // fcntl record lock, would let the second in.
        SingleInstanceLock second("dovrin-lock-test", folder);
        EXPECT_FALSE(second.IsHeld());
    }
    SingleInstanceLock again("dovrin-lock-test", folder);
    EXPECT_TRUE(again.IsHeld());
}

TEST(Clock, OverrideIsScoped)
{
    {
        ScopedClockOverride pinned(951868800);
        EXPECT_EQ(NowSeconds(), 951868800);
    }
    // The pinned time has gone with its scope: the real clock is far beyond the year 2000.
    EXPECT_GT(NowSeconds(), 1700000000);
}
