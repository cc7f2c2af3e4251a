/*
 * Checks which directory entries become still records, how those are looked up, and what marking
 * one unallocated changes. Most tests create real entries in a temporary folder, give the
 * collection its path with a trailing slash and call ScanStills before reading anything. The
 * expected lists are in the order of the names, not in the order the files were made, so indexes
 * passed to At depend on the names chosen.
 */
#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "calendar/core/media/StillCollection.h"
#include "tests/calendar/core/media/MediaTestSupport.h"

using media_test::Date;
using media_test::TempFolder;

namespace {

// Keeps the collection's order, so one comparison checks both which files were taken and how they
// are sorted.
std::vector<std::string> FileNames(const StillCollection& stills)
{
    std::vector<std::string> names;
    for (const StillRecord& record : stills) names.push_back(record.fileName);
    return names;
}

}  // namespace

TEST(StillCollection, KeepsOnlyNamesWithASeparatorThatDoNotBeginWithADot)
{
    TempFolder folder("qualify");
    folder.AddFile("readme.txt");
    folder.AddFile(".^hidden");
    folder.AddFile("^A^B^C^0951868800-954460800^0");
    // The byte 0xE9 stands for '/' in a stored name, hence the title "Caf/" below.
    folder.AddFile("^Caf\xE9^^^3^1");    // a Windows-1252 name on disk
    StillCollection stills(folder.Slashed());
    stills.ScanStills();

    EXPECT_EQ(FileNames(stills), (std::vector<std::string>{"^A^B^C^0951868800-954460800^0",
                                                          "^Caf\xE9^^^3^1"}));
    const StillRecord& first = stills.At(0);
    EXPECT_EQ(first.title, "A");
    EXPECT_EQ(first.info, "B");
    EXPECT_EQ(first.link, "C");
    EXPECT_EQ(first.kind, AllocationKind::Month);
    // The leading 0 of the fourth field is the kind, and 951868800 and 954460800 are seconds since
    // 1970. They fall on these midnights only where local time equals UTC, because names are
    // decoded in the machine's time zone.
    EXPECT_EQ(first.begin, Date(2000, 3, 1));
    EXPECT_EQ(first.end, Date(2000, 3, 31));
    EXPECT_EQ(first.locked, 0);
    EXPECT_EQ(stills.At(1).title, "Caf/");
    EXPECT_EQ(stills.At(1).locked, 1);
    EXPECT_FALSE(first.timer.has_value());
    EXPECT_EQ(stills.StillsFolder(), folder.Slashed());
}

TEST(StillCollection, OnlyRegularFilesAndLinksToThemAreStills)
{
    TempFolder folder("odd");
    folder.AddFile("^Plain^^^3^0");
    folder.AddFolder("^Folder^^^2952041600^0");
    ASSERT_EQ(::mkfifo((folder.Slashed() + "^Fifo^^^3^0").c_str(), 0600), 0);
    // Relative link targets are resolved from the link's own folder, so the bare names are enough.
    ASSERT_EQ(::symlink("^Plain^^^3^0", (folder.Slashed() + "^Link^^^3^0").c_str()), 0);
    // The link's own name would qualify; it is left out because its target is a folder.
    ASSERT_EQ(::symlink("^Folder^^^2952041600^0", (folder.Slashed() + "^Dir^^^3^0").c_str()), 0);
    ASSERT_EQ(::symlink("gone", (folder.Slashed() + "^Broken^^^3^0").c_str()), 0);
    StillCollection stills(folder.Slashed());
    stills.ScanStills();
    EXPECT_EQ(FileNames(stills), (std::vector<std::string>{"^Link^^^3^0", "^Plain^^^3^0"}));
}

TEST(StillCollection, RecordsCarryTheTimerSectionOfTheirNames)
{
    TempFolder folder("timers");
    // 90 with unit 0 is 90 seconds, or 90000 ms; 5 with unit 1 is 5 minutes, or 300000 ms.
    folder.AddFile("^Timed^^^3^0^90-5-0-1");
    folder.AddFile("^Plain^^^3^0");
    StillCollection stills(folder.Slashed());
    stills.ScanStills();
    ASSERT_EQ(stills.Count(), 2u);
    EXPECT_FALSE(stills.At(0).timer.has_value());
    // Stops the test here if there is no timer, since the next lines dereference the optional.
    ASSERT_TRUE(stills.At(1).timer.has_value());
    EXPECT_EQ(stills.At(1).timer->firstDelayMs, 90000);
    EXPECT_EQ(stills.At(1).timer->displayTimeMs, 300000);

    // A rescan replaces the list.
    folder.Reset();
    folder.AddFile("^Other^^^3^0");
    stills.ScanStills();
    ASSERT_EQ(stills.Count(), 1u);
    EXPECT_EQ(stills.At(0).title, "Other");
}

TEST(StillCollection, MissingFolderGivesAnEmptyCollection)
{
    StillCollection stills("/nonexistent/dovrin/Media/Stills/");
    stills.ScanStills();
    EXPECT_EQ(stills.Count(), 0u);
    EXPECT_EQ(stills.begin(), stills.end());
}

TEST(StillCollection, LooksUpByExactNameAndTitleFirstFoundWins)
{
    TempFolder folder("lookup");
    // Both stills have the title "Shared"; the prefixes a and b settle which comes first in the
    // list and so which name is returned.
    folder.AddFile("a^Shared^first^^0951868800^0");
    folder.AddFile("b^Shared^second^^0951868800^0");
    folder.AddFile("c^Other^^^2951868800^1");
    StillCollection stills(folder.Slashed());
    stills.ScanStills();

    EXPECT_EQ(stills.FindStillNameByTitle("Shared"), "a^Shared^first^^0951868800^0");
    // An empty string is the answer when no title matches.
    EXPECT_EQ(stills.FindStillNameByTitle("shared"), "");  // case counts
    EXPECT_EQ(stills.FindStillNameByTitle(""), "");
    const StillRecord* other = stills.FindStillByName("c^Other^^^2951868800^1");
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->title, "Other");
    EXPECT_EQ(stills.FindStillByName("C^Other^^^2951868800^1"), nullptr);
}

TEST(StillCollection, MarkStillUnallocatedRenamesTheFirstMatchOnly)
{
    TempFolder folder("mark");
    folder.AddFile("^A^i^l^0951868800-954460800^1");
    StillCollection stills(folder.Slashed());
    stills.ScanStills();

    // A name that is not in the list must leave the records as they were.
    stills.MarkStillUnallocated("^nobody^^^0^0", "^x^^^3^0");
    EXPECT_EQ(stills.At(0).fileName, "^A^i^l^0951868800-954460800^1");
    EXPECT_EQ(stills.At(0).kind, AllocationKind::Month);

    stills.MarkStillUnallocated("^A^i^l^0951868800-954460800^1", "^A^i^l^3^1");
    const StillRecord& record = stills.At(0);
    EXPECT_EQ(record.fileName, "^A^i^l^3^1");
    EXPECT_EQ(record.kind, AllocationKind::None);
    // Everything else stays as it was read.
    EXPECT_EQ(record.title, "A");
    // Decoding the new name, which has no dates, would give 1970 for both, so these values show
    // that only the name and the kind were replaced.
    EXPECT_EQ(record.begin, Date(2000, 3, 1));
    EXPECT_EQ(record.end, Date(2000, 3, 31));
    EXPECT_EQ(record.locked, 1);
}
