// The text that goes to and comes from the desktops' tools: GVariant strings for gsettings, a
// path as one word of a sway command, and the file a setting's value names.

#include <gtest/gtest.h>

#include "platform/desktop/GVariantText.h"
#include "platform/desktop/ToolBackgrounds.h"

namespace {

// Checks the conversions between file paths and the text of the desktops' tools, mostly with
// tables that pair an input with its expected result. In the tables std::nullopt means the text
// must be refused, which is not the same as an empty string: '' is a valid, empty value.
TEST(GVariantText, ReadsWhatGsettingsPrints)
{
    struct Case {
        const char* printed;
        std::optional<QString> value;
    };
    const Case cases[] = {
        {"'file:///home/ann/a b.jpg'\n", QStringLiteral("file:///home/ann/a b.jpg")},
        // gsettings prints a string with a single quote in double quotes.
        {"\"/home/ann/it's.jpg\"\n", QStringLiteral("/home/ann/it's.jpg")},
        {"\"a'\\\"b\"", QStringLiteral("a'\"b")},
        {"'back\\\\slash\\ttab\\nline'", QStringLiteral("back\\slash\ttab\nline")},
        {"'\\u0001\\u200e\\U0001F600'", QString::fromUtf8("\x01\xe2\x80\x8e\xf0\x9f\x98\x80")},
        {"''", QString()},
        {"@as []", std::nullopt},
        {"'unclosed", std::nullopt},
        {"'a'b'", std::nullopt},
        {"'\\q'", std::nullopt},
        {"'\\u12'", std::nullopt},
        {"'ends\\'", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.printed);
        EXPECT_EQ(ParseGVariantString(QString::fromUtf8(c.printed)), c.value);
    }
    // There and back again must give the same path, whichever quoting GVariantString() picks.
    const QString odd = QStringLiteral("/it's a \\ \"folder\"/x.jpg");
    EXPECT_EQ(ParseGVariantString(GVariantString(odd)), odd);
}

TEST(SwayPathWord, EscapesWhatSwayOrItsExpansionWouldReadAndRefusesControlCharacters)
{
    struct Case {
        const char* path;
        std::optional<const char*> word;
    };
    // Each special character gets its own backslash inside the double quotes, so two spaces become
    // two escaped ones. Letters beyond ASCII pass unchanged, while a newline or tab refuses the
    // whole path.
    const Case cases[] = {
        {"/home/ann/.local/share/dovrin-1.jpg", "\"/home/ann/.local/share/dovrin-1.jpg\""},
        {"/a b/c  d", "\"/a\\ b/c\\ \\ d\""},
        {"/$(touch x)/`y`/$HOME", "\"/\\$\\(touch\\ x\\)/\\`y\\`/\\$HOME\""},
        {"/it's \"q\";{b},[*?]~#!&|<>", "\"/it\\'s\\ \\\"q\\\"\\;\\{b\\}\\,\\[\\*\\?\\]\\~\\#\\!\\&\\|\\<\\>\""},
        {"/back\\slash", "\"/back\\\\slash\""},
        {"/caf\xc3\xa9", "\"/caf\xc3\xa9\""},
        {"/two\nlines", std::nullopt},
        {"/tab\there", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const std::optional<QString> word = SwayPathWord(QString::fromUtf8(c.path));
        // Must stop here on a mismatch, since *c.word is read below whenever a word came back.
        ASSERT_EQ(word.has_value(), c.word.has_value());
        if (word) {
            EXPECT_EQ(*word, QString::fromUtf8(*c.word));
        }
    }
}

TEST(LocalFileOfSetting, IsTheFileOfAUriOrAnAbsolutePath)
{
    // Percent escapes are decoded in a file URI, so %20 becomes a space.
    EXPECT_EQ(LocalFileOfSetting(QStringLiteral("file:///home/ann/a%20b.jpg")),
              QStringLiteral("/home/ann/a b.jpg"));
    EXPECT_EQ(LocalFileOfSetting(QStringLiteral("/home/ann/x.jpg")),
              QStringLiteral("/home/ann/x.jpg"));
    // A remote address, a relative path and an empty setting name no local file, which is told by
    // an empty string.
    EXPECT_EQ(LocalFileOfSetting(QStringLiteral("https://example.org/x.jpg")), QString());
    EXPECT_EQ(LocalFileOfSetting(QStringLiteral("x.jpg")), QString());
    EXPECT_EQ(LocalFileOfSetting(QString()), QString());
}

}  // namespace
