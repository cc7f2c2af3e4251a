/*
 * Checks the message a user reads after an install, from summaries filled in by hand, so no
 * archive is opened. The first test compares whole messages for each outcome, the second the cut
 * in a long list of refusals, and the third how member names are cleaned before they are shown.
 * The names come from the pack itself, which is why their characters and length are limited.
 */
#include <gtest/gtest.h>

#include <string>

#include "calendar/core/packs/PackSummaryText.h"

namespace {

// Takes the refused count from the list, so the two agree. The total in the message is their sum:
// 2 installed and 1 refused reads "2 of the 3".
ArchivePackSummary Summary(std::uint64_t installed, std::vector<RefusedMember> refused)
{
    ArchivePackSummary summary;
    summary.installedCount = installed;
    summary.refusedCount = refused.size();
    // Must follow the count above, since the move may leave the argument empty.
    summary.refused = std::move(refused);
    return summary;
}

}  // namespace

TEST(PackSummaryText, SaysHowTheInstallWentInEachCase)
{
    // A pack refused as a whole gives only its detail, with no counts and no list.
    ArchivePackSummary refused;
    refused.refusal = PackRefusal::CompressedTwice;
    refused.complete = false;
    refused.detail = "The pack is compressed more than once.";
    ArchivePackSummary damaged = Summary(2, {{"^Spring^^^3^0", MemberRefusal::Damaged}});
    damaged.complete = false;
    damaged.detail = "The archive is damaged: Truncated input file";
    ArchivePackSummary cancelled = Summary(4, {{"readme.txt", MemberRefusal::NotStillName}});
    cancelled.complete = false;
    cancelled.cancelled = true;
    cancelled.detail = "The install was cancelled.";
    struct Case {
        ArchivePackSummary summary;
        std::string text;
    };
    // When nothing was installed and the one refusal is Exists, a sentence of its own replaces
    // counts and list. In a list, an Exists member goes by its quoted title, the others by their
    // full name.
    const Case cases[] = {
        {Summary(3, {}), "3 of the 3 pictures in the image pack \"Dovrin-A.zip\" were installed."},
        {refused,
         "The image pack \"Dovrin-A.zip\" was not installed.\n\nThe pack is compressed more than "
         "once."},
        {Summary(0, {{"^Autumn^^^3^0", MemberRefusal::Exists}}),
         "The pictures of the image pack \"Dovrin-A.zip\" are in the collection already: nothing "
         "new was installed."},
        {damaged,
         "2 of the 3 pictures in the image pack \"Dovrin-A.zip\" were installed.\n\nThe archive is "
         "damaged: Truncated input file\n\nNot installed:\n^Spring^^^3^0: damaged"},
        {cancelled,
         "The install of the image pack \"Dovrin-A.zip\" was cancelled. 4 pictures were installed "
         "before, and they stay.\n\nNot installed:\nreadme.txt: not the name of a still picture"},
        {Summary(1, {{"^Autumn^^^3^0", MemberRefusal::Exists},
                     {"../x", MemberRefusal::LeavesStills}}),
         "1 of the 3 pictures in the image pack \"Dovrin-A.zip\" were installed.\n\nNot "
         "installed:\n\"Autumn\": a picture of this name is there already\n../x: a path outside "
         "the Stills folder"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ArchivePackSummaryText("Dovrin-A.zip", c.summary), c.text);
}

TEST(PackSummaryText, ListsTwelveRefusalsAndCountsTheRest)
{
    std::vector<RefusedMember> refused;
    // Of file0 to file14 the first twelve end at file11, which leaves 15 - 12 = 3 for the closing
    // line.
    for (int i = 0; i < 15; ++i)
        refused.push_back({"file" + std::to_string(i), MemberRefusal::Link});
    const std::string text = ArchivePackSummaryText("Dovrin-A.zip", Summary(0, refused));
    EXPECT_NE(text.find("\nfile11: a link\n... and 3 more."), std::string::npos) << text;
    EXPECT_EQ(text.find("file12"), std::string::npos) << text;
}

TEST(PackSummaryText, NamesAreShownWithoutTheirControlCharactersAndShortened)
{
    // A replaced character gives one mark however many bytes it had: the three after "right"
    // become one. The limit is 80: 81 letters shrink to 77 and three dots, 80 again. The split
    // literals keep the "d" out of the hex escape before it.
    const std::pair<std::string, std::string> cases[] = {
        {"plain", "plain"},
        {"two\nlines", "two\xef\xbf\xbdlines"},
        {"\x1b[2Jclear", "\xef\xbf\xbd[2Jclear"},
        {"next\xc2\x85line", "next\xef\xbf\xbdline"},
        {"right\xe2\x80\xaeleft", "right\xef\xbf\xbdleft"},
        {"isolate\xe2\x81\xa6" "d", "isolate\xef\xbf\xbd" "d"},
        {"mark\xe2\x80\x8f", "mark\xef\xbf\xbd"},
        {"arabic\xd8\x9cmark", "arabic\xef\xbf\xbdmark"},
        {"line\xe2\x80\xa8separator", "line\xef\xbf\xbdseparator"},
        {"paragraph\xe2\x80\xa9separator", "paragraph\xef\xbf\xbdseparator"},
        {"caf\xe9", "caf\xc3\xa9"},  // Windows-1252
        {std::string(80, 'a'), std::string(80, 'a')},
        {std::string(81, 'a'), std::string(77, 'a') + "..."},
    };
    for (const auto& [name, shown] : cases) EXPECT_EQ(ShownName(name), shown);

    // The list must clean names as well, or the newline in this one would start a line of its own.
    const std::string text = ArchivePackSummaryText(
        "Dovrin-A.zip", Summary(0, {{"evil\n\x1b]0;title\a", MemberRefusal::ControlCharacter}}));
    EXPECT_NE(text.find("\nevil\xef\xbf\xbd\xef\xbf\xbd]0;title\xef\xbf\xbd: a name with control "
                        "characters"),
              std::string::npos)
        << text;
}
