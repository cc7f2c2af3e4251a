/*
 * Checks how a folder of numbered text files becomes texts that can be asked for by number or at
 * random. The tests fill a temporary folder, or name one that does not exist, list it with
 * LoadTexts and then ask GetText, which reads a file on first request and gives an empty optional
 * where there is none. A negative number draws from the CRuntimeRandom passed in, so a test that
 * depends on the draws fixes its seed. LoadTexts has to come before the questions, as it makes the
 * list that they are answered from.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <string>

#include "calendar/core/media/TextCollection.h"
#include "platform/base/CRuntimeRandom.h"
#include "tests/calendar/core/media/MediaTestSupport.h"

using media_test::TempFolder;
using namespace std::string_literals;

TEST(TextCollection, ReadsTxtFilesInAnyCaseWithTheirRules)
{
    TempFolder folder("texts");
    folder.AddFile("007.TXT", "seven first");
    folder.AddFile("1.TXT", "one");                // gets CR LF
    folder.AddFile("2.txt", "two\r\n");            // already ends in CR LF
    // The s suffix keeps the bytes after the zero; as a plain literal the string would end at
    // "before" and the cut would go untested.
    folder.AddFile("3.Txt", "before\0after"s);     // cut at the zero byte
    folder.AddFile("4.TXT", "");                   // empty: just CR LF
    folder.AddFile("5.TXT", "lf only\n");          // ends in LF CR LF
    folder.AddFile("6.TXT", "caf\xE9 \x80");       // Windows-1252
    folder.AddFile("7.TXT", "seven second");
    folder.AddFile("8.TXT", "\xE2\x9D\x84");       // UTF-8 stays as it is
    folder.AddFile("9.TXT.bak", "not a text");
    folder.AddFile("10.doc", "not a text");
    folder.AddFile("notes.TXT", "numbered 0");
    folder.AddFolder("11.TXT");
    TextCollection texts(folder.Slashed());
    texts.LoadTexts();
    CRuntimeRandom random;

    // 007.TXT, 1 to 8 and notes.TXT make ten. Both files numbered 7 count, though asking for 7
    // gives only the first of them.
    EXPECT_EQ(texts.Count(), 10u);
    const std::pair<int, std::string> expected[] = {
        {7, "seven first\r\n"}, {1, "one\r\n"},          {2, "two\r\n"},
        {3, "before\r\n"},      {4, "\r\n"},              {5, "lf only\n\r\n"},
        {6, "caf\xC3\xA9 \xE2\x82\xAC\r\n"}, {8, "\xE2\x9D\x84\r\n"}, {0, "numbered 0\r\n"}};
    for (const auto& [number, text] : expected) {
        EXPECT_EQ(texts.GetText(number, random), text) << number;
    }
    EXPECT_EQ(texts.GetText(9, random), std::nullopt);
    EXPECT_EQ(texts.GetText(10, random), std::nullopt);
    EXPECT_EQ(texts.GetText(11, random), std::nullopt);
    // 007.TXT heads the list, which is why 7 gives "seven first" and not the text of 7.TXT.
    EXPECT_EQ(texts.At(0).number, 7);
}

TEST(TextCollection, OnlyRegularFilesAndLinksToThemAreTexts)
{
    TempFolder folder("odd");
    folder.AddFile("1.TXT", "one");
    const std::filesystem::path base = folder.Slashed();
    // All the names here fit; only the kind of file differs. 8.TXT leads to a folder and 9.TXT to
    // this FIFO, so a link is judged by what it leads to.
    ASSERT_EQ(::mkfifo((base / "7.TXT").c_str(), 0600), 0);
    folder.AddFolder("real");
    std::filesystem::create_directory_symlink(base / "real", base / "8.TXT");
    std::filesystem::create_symlink(base / "7.TXT", base / "9.TXT");
    std::filesystem::create_symlink(base / "1.TXT", base / "10.TXT");
    TextCollection texts(folder.Slashed());
    // A FIFO without a writer would hold an ordinary open for ever.
    ::alarm(30);
    // If this blocks, SIGALRM ends the test process after 30 seconds instead of hanging the run;
    // alarm(0) calls it off.
    texts.LoadTexts();
    ::alarm(0);
    CRuntimeRandom random;
    EXPECT_EQ(texts.Count(), 2u);
    EXPECT_EQ(texts.GetText(1, random), "one\r\n");
    EXPECT_EQ(texts.GetText(10, random), "one\r\n");
}

TEST(TextCollection, EmptyOrMissingFolderGivesNoText)
{
    TextCollection texts("/nonexistent/dovrin/Media/Text/");
    texts.LoadTexts();
    CRuntimeRandom random;
    EXPECT_EQ(texts.Count(), 0u);
    EXPECT_EQ(texts.GetText(1, random), std::nullopt);
    EXPECT_EQ(texts.GetText(-1, random), std::nullopt);
}

TEST(TextCollection, RandomTextsAlternateBetweenTwo)
{
    TempFolder folder("two");
    folder.AddFile("1.TXT", "a");
    folder.AddFile("2.TXT", "b");
    TextCollection texts(folder.Slashed());
    texts.LoadTexts();
    CRuntimeRandom random(1234);
    std::string previous = *texts.GetText(-1, random);
    for (int i = 0; i < 20; ++i) {
        // With two texts, not repeating the last leaves just the other, so the draws swap whatever
        // the seed.
        const std::string current = *texts.GetText(-1, random);
        EXPECT_NE(current, previous);
        previous = current;
    }
}

TEST(TextCollection, RandomTextWithOneIsAlwaysThatOne)
{
    TempFolder folder("one");
    folder.AddFile("5.TXT", "only");
    TextCollection texts(folder.Slashed());
    texts.LoadTexts();
    CRuntimeRandom random;
    // Each draw can only repeat the last one here, so the rule against repeats has to give way or
    // the drawing would not end.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(texts.GetText(-3, random), "only\r\n");
}

TEST(TextCollection, RandomDrawsAgainOnlyWhenTheIndexRepeats)
{
    TempFolder folder("three");
    for (const char* name : {"1.TXT", "2.TXT", "3.TXT"}) folder.AddFile(name, name);
    TextCollection texts(folder.Slashed());
    texts.LoadTexts();
    // Seed 1 draws 41, 18467, 6334: indexes 2, 2 (drawn again), 1.
    CRuntimeRandom random(1);
    EXPECT_EQ(texts.GetText(-1, random), "3.TXT\r\n");
    // 18467 % 3 is 2, the index just shown, so it is dropped; 6334 % 3 is 1, the second file.
    EXPECT_EQ(texts.GetText(-1, random), "2.TXT\r\n");
}

// The start lists the folder and reads only the text it shows: a file is read when its text is
// first asked for, and held from then on; one gone by then leaves the list.
TEST(TextCollection, ReadsEachTextWhenFirstAskedForAndHoldsIt)
{
    TempFolder folder("lazy");
    for (const char* name : {"1.TXT", "2.TXT", "3.TXT"}) folder.AddFile(name, name);
    TextCollection texts(folder.Slashed());
    texts.LoadTexts();
    CRuntimeRandom random(1);
    ASSERT_EQ(texts.GetText(1, random), "1.TXT\r\n");
    folder.AddFile("1.TXT", "changed");
    folder.AddFile("2.TXT", "changed before it was shown");
    std::filesystem::remove(folder.Slashed() + "3.TXT");

    EXPECT_EQ(texts.GetText(1, random), "1.TXT\r\n");
    EXPECT_EQ(texts.GetText(2, random), "changed before it was shown\r\n");
    EXPECT_EQ(texts.GetText(3, random), std::nullopt);
    EXPECT_EQ(texts.Count(), 2u);
    // The random text never lands on a file that is gone.
    texts.LoadTexts();
    // The text held for 1.TXT must not outlive the second LoadTexts, or it could still be drawn. A
    // draw that finds nothing becomes "none", which would make the set differ.
    std::filesystem::remove(folder.Slashed() + "1.TXT");
    std::set<std::string> drawn;
    for (int i = 0; i < 10; ++i) drawn.insert(texts.GetText(-1, random).value_or("none"));
    EXPECT_EQ(drawn, std::set<std::string>{"changed before it was shown\r\n"});
}
