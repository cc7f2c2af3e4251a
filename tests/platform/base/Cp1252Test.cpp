/*
 * Checks the conversions between Windows-1252 and UTF-8, and the UTF-8 test that decides how bytes
 * of unknown encoding are read.
 */
#include <gtest/gtest.h>

#include "platform/base/Cp1252.h"

TEST(Cp1252, ConvertsBothWays)
{
    // One byte each becomes two, three and two bytes: e acute, the euro sign and Y with diaeresis.
    EXPECT_EQ(Cp1252ToUtf8("\xE9\x80\x9F"), "\xC3\xA9\xE2\x82\xAC\xC5\xB8");
    EXPECT_EQ(Utf8ToCp1252("\xC3\xA9\xE2\x82\xAC\xC5\xB8"), std::string("\xE9\x80\x9F"));
    EXPECT_EQ(Utf8ToCp1252("plain"), std::string("plain"));
    // No byte for a Cyrillic letter, and invalid UTF-8 is refused.
    EXPECT_FALSE(Utf8ToCp1252("\xD0\x96").has_value());
    EXPECT_FALSE(Utf8ToCp1252("\xE9").has_value());
}

TEST(Cp1252, EveryByteSurvivesARoundTrip)
{
    std::string all;
    // Windows-1252 leaves a few bytes such as 0x81 without a character; they too must come back
    // unchanged.
    for (int byte = 1; byte < 256; ++byte) all += static_cast<char>(byte);
    EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(all)), all);
}

TEST(Cp1252, ValidUtf8StaysAndOtherBytesAreRead1252)
{
    EXPECT_EQ(BytesToUtf8("caf\xC3\xA9"), "caf\xC3\xA9");
    EXPECT_EQ(BytesToUtf8("caf\xE9"), "caf\xC3\xA9");
    EXPECT_FALSE(IsValidUtf8("\xC3"));           // cut inside a character
    EXPECT_FALSE(IsValidUtf8("\xC0\xAF"));       // overlong
    EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80"));   // surrogate
    EXPECT_TRUE(IsValidUtf8("\xF0\x9F\x98\x80"));
}
