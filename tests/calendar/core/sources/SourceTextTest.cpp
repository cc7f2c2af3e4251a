/*
 * Pins how HTML from a picture source becomes a short plain line fit for a file name. The steps
 * are tested singly first: stripping tags, decoding entities, cleaning a line, and cutting by
 * characters or by stored bytes. CleanSourceField is then tested as the whole chain, from markup
 * to cut text. Expected values are spelled as UTF-8 bytes where a character is invisible or easily
 * confused.
 */
#include <gtest/gtest.h>

#include <string>

#include "calendar/core/sources/SourceText.h"

namespace {

// The fields are std::string rather than const char* so that a row can hold a zero byte; the name
// is printed when its row fails.
struct TextCase {
    const char* name;
    std::string in, out;
};

}  // namespace

TEST(SourceText, HtmlBecomesItsText)
{
    // Breaking tags turn into a space even at the end, hence the trailing blank after "four";
    // trimming belongs to the later cleaning. Entities are decoded after tags are removed, so
    // "&lt;b&gt;" survives as the text "<b>" instead of being stripped as markup.
    const TextCase cases[] = {
        {"links keep their words", R"(<a href="//x/User:D" title="User:D">Diego</a> Delso)",
         "Diego Delso"},
        {"breaking tags leave a space", "one<br>two<BR/>three<p>four</p>", "one two three four "},
        {"inline tags leave nothing", "Wiki<b>pedia</b>", "Wikipedia"},
        {"script and style are dropped", "a<script>alert('<b>')</script>b<style>p{}</style>c",
         "abc"},
        {"comments are dropped", "a<!-- <b>hidden</b> -->b", "ab"},
        {"a lone '<' is text", "1 < 2 and 3<4", "1 < 2 and 3<4"},
        {"escaped markup stays text", "&lt;b&gt;bold&lt;/b&gt;", "<b>bold</b>"},
        {"a tag cut off at the end", "text<span class=", "text"},
        {"an unclosed script ends the text", "a<script>b", "a"},
    };
    for (const TextCase& row : cases) EXPECT_EQ(HtmlToText(row.in), row.out) << row.name;
}

TEST(SourceText, EntitiesBecomeCharacters)
{
    // A reference counts only with a known name or valid number and a closing ';', otherwise its
    // characters stay as they were. Zero, a surrogate (D800) and a value above 10FFFF are well
    // formed but name no character, so each becomes U+FFFD. The no-break space is kept at this
    // stage.
    const TextCase cases[] = {
        {"named", "Fish &amp; chips &eacute;t&eacute; &nbsp;&copy;&hellip;",
         "Fish & chips \xC3\xA9t\xC3\xA9 \xC2\xA0\xC2\xA9\xE2\x80\xA6"},
        {"decimal and hexadecimal", "&#65;&#x42;&#X43;&#8212;&#x1F600;",
         "ABC\xE2\x80\x94\xF0\x9F\x98\x80"},
        {"apostrophes", "it&apos;s &#39;here&#39;", "it's 'here'"},
        {"unknown and broken stay", "&bogus; &amp &#xZZ; & ;", "&bogus; &amp &#xZZ; & ;"},
        {"no character: the replacement character", "&#0;&#xD800;&#x110000;",
         "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    for (const TextCase& row : cases) EXPECT_EQ(DecodeHtmlEntities(row.in), row.out) << row.name;
}

// An answer of nothing but '&', or with references that never close, is read in one pass: were
// each '&' to search the rest of the text for its ';', these would run for the better part of an
// hour and the test would time out.
TEST(SourceText, ReferencesThatNeverCloseCostOnePass)
{
    const std::size_t hostileBytes = 16 * 1024 * 1024;
    const std::string ampersands(hostileBytes, '&');
    EXPECT_EQ(DecodeHtmlEntities(ampersands), ampersands);

    std::string unclosed;
    while (unclosed.size() < hostileBytes) unclosed += "&amp";
    EXPECT_EQ(DecodeHtmlEntities(unclosed), unclosed);
    // A ';' does come here, but 16 MiB after the '&', so the text stays undecoded.
    EXPECT_EQ(DecodeHtmlEntities("&amp" + std::string(hostileBytes, 'x') + ";"),
              "&amp" + std::string(hostileBytes, 'x') + ";");

    // The ellipsis counts towards the limit: 399 characters and the mark make 400.
    EXPECT_EQ(CleanSourceField(ampersands, 400), std::string(399, '&') + "\xE2\x80\xA6");
}

TEST(SourceText, LinesHoldOnlyWhatANameCarries)
{
    // Some literals are split because a hex escape takes every hex digit after it: "\x86" directly
    // followed by "10" would be read as one escape. Control characters and Unicode spaces become a
    // space and runs collapse, while direction marks vanish without leaving one. Broken UTF-8
    // gives one U+FFFD per bad byte, so the cut-off F0 9F yields two.
    const TextCase cases[] = {
        {"the field separator", "2^10 ^",
         "2\xCB\x86"
         "10 \xCB\x86"},
        {"control characters and line ends",
         "a\x01\tb\r\nc\x7F"
         "d\xC2\x85"
         "e",
         "a b c d e"},
        {"a zero byte", std::string("a\0b", 3), "a b"},
        {"direction overrides and isolates",
         "abc\xE2\x80\xAE"
         "def\xE2\x81\xA6g\xE2\x80\x8F",
         "abcdefg"},
        {"runs of spaces and the ends", "  Mountain \xC2\xA0 lake\xE2\x80\xA8  ", "Mountain lake"},
        {"letters the name stores for others are decomposed",
         "Caf\xC3\xA9 \xC3\x87"
         "a \xC3\xA2 \xC3\xA0 \xC3\xA5",
         "Cafe\xCC\x81 C\xCC\xA7"
         "a a\xCC\x82 a\xCC\x80 a\xCC\x8A"},
        {"path separators and colons pass to the codec", "AC/DC: a\\b?", "AC/DC: a\\b?"},
        {"invalid UTF-8", "a\xC3(b\xF0\x9F", "a\xEF\xBF\xBD(b\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"other letters stay", "\xC3\x89t\xC3\xA9 \xE6\x97\xA5", "\xC3\x89te\xCC\x81 \xE6\x97\xA5"},
    };
    for (const TextCase& row : cases) EXPECT_EQ(CleanLine(row.in), row.out) << row.name;
}

TEST(SourceText, CutsKeepWholeCharactersAndMarkTheCut)
{
    EXPECT_EQ(CutToCharacters("Mountain lake", 13), "Mountain lake");
    // One of the 16 characters goes to the ellipsis. The remaining 15 would end in "lake a", so
    // the cut moves back to the end of a word.
    EXPECT_EQ(CutToCharacters("Mountain lake at dawn", 16), "Mountain lake\xE2\x80\xA6");
    // Without a space to go back to, the word itself is cut: nine letters and the ellipsis make
    // ten.
    EXPECT_EQ(CutToCharacters("Mountainlakeatdawn", 10), "Mountainl\xE2\x80\xA6");
    EXPECT_EQ(CutToCharacters("\xE6\x97\xA5\xE6\x97\xA5\xE6\x97\xA5", 2),
              "\xE6\x97\xA5\xE2\x80\xA6");
    // '/' and ':' take two bytes of a name.
    EXPECT_EQ(StoredNameBytes("a/b:c"), 7u);
    const std::string cut = CutToStoredBytes("a/b/c/d/e/f/g/h", 10);
    EXPECT_LE(StoredNameBytes(cut), 10u);
    // "a/b/c" is stored in 3 + 2 * 2 = 7 bytes, which leaves exactly the three UTF-8 bytes of the
    // ellipsis. Another '/' would go over 10.
    EXPECT_EQ(cut, "a/b/c\xE2\x80\xA6");
}

TEST(SourceText, ASourceFieldIsPlainCutText)
{
    const std::string description =
        "<p>The <a href=\"/wiki/Heart\">Heart&nbsp;Nebula</a>&#160;&mdash; IC&#x20;1805 "
        "<i>(in Cassiopeia)</i></p>\n<div class=\"x\">Image &copy; J.&#32;Doe &amp; "
        "&quot;friends&quot;</div>";
    // "&nbsp;" stays a word gap, and "&#160;" followed by a space collapses to one. This works
    // because entities are decoded before runs of spaces are joined.
    EXPECT_EQ(CleanSourceField(description, 200),
              "The Heart Nebula \xE2\x80\x94 IC 1805 (in Cassiopeia) Image \xC2\xA9 J. Doe & "
              "\"friends\"");
    // "The Heart Nebula" has 16 characters, so with the ellipsis it meets the limit of 17 exactly.
    EXPECT_EQ(CleanSourceField(description, 17), "The Heart Nebula\xE2\x80\xA6");
}
