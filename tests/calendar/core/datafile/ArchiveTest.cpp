/*
 * Pins down the byte form of the archive: numbers, dates, counts and strings. Expected bytes are
 * spelled out by hand rather than only written and read back, because a mistake shared by writer
 * and reader would otherwise go unseen. Strings are UTF-8 in memory and are stored either as one
 * byte per character or as 16-bit units, with a length prefix that grows in steps.
 */
#include <gtest/gtest.h>

#include <string>

#include "calendar/core/datafile/Archive.h"

namespace {

// Takes ints so that values above 127 can be listed without a cast for each one.
std::string Bytes(std::initializer_list<int> values)
{
    std::string out;
    for (const int value : values) out += static_cast<char>(value);
    return out;
}

std::string Written(const std::string& utf8)
{
    ArchiveWriter writer;
    writer.WriteString(utf8);
    return writer.Bytes();
}

// Also checks that the string used up all its input, so a prefix read too short or too long does
// not pass.
std::string ReadOne(const std::string& stored)
{
    ArchiveReader reader(stored);
    std::string text = reader.ReadString();
    EXPECT_TRUE(reader.AtEnd());
    return text;
}

}  // namespace

// A date is a 32-bit status followed by a 64-bit float, 12 bytes in all. 1 January 2001 is day
// 36892, which is 40E2038000000000 in hex and so appears as 80 03 E2 40 after four zero bytes.
// Null has status 2 and value 0.
TEST(Archive, NumbersAndDatesAreLittleEndian)
{
    ArchiveWriter writer;
    writer.WriteInt32(-2);
    writer.WriteDate(CalendarDateTime::FromParts(2001, 1, 1));
    writer.WriteDate(CalendarDateTime::Null());
    EXPECT_EQ(writer.Bytes(), Bytes({0xFE, 0xFF, 0xFF, 0xFF,                           //
                                     0, 0, 0, 0, 0, 0, 0, 0, 0x80, 0x03, 0xE2, 0x40,  //
                                     2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    ArchiveReader reader(writer.Bytes());
    EXPECT_EQ(reader.ReadInt32(), -2);
    EXPECT_EQ(reader.ReadDate(), CalendarDateTime(36892.0, CalendarDateTime::Status::Valid));
    EXPECT_EQ(reader.ReadDate(), CalendarDateTime::Null());
    EXPECT_TRUE(reader.AtEnd());
}

// One byte holds lengths up to 254; FF announces a 16-bit length and FF FF FF a 32-bit one. 65534
// already needs the long form, because FF FE FF marks a string of 16-bit characters. 70000 is
// 0x11170, stored as 70 11 01 00.
TEST(Archive, StringPrefixesByLength)
{
    struct Case {
        std::size_t length;
        std::string prefix;
    };
    const Case cases[] = {
        {0, Bytes({0x00})},
        {254, Bytes({0xFE})},
        {255, Bytes({0xFF, 0xFF, 0x00})},
        {65533, Bytes({0xFF, 0xFD, 0xFF})},
        {65534, Bytes({0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00})},
        {70000, Bytes({0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00})},
    };
    for (const Case& c : cases) {
        const std::string text(c.length, 'x');
        const std::string stored = Written(text);
        EXPECT_EQ(stored, c.prefix + text) << c.length;
        EXPECT_EQ(ReadOne(stored), text) << c.length;
    }
}

// Counts have no marker for 16-bit characters, so 65534 still fits the short form here. Only FF FF
// is reserved, to announce the 32-bit count.
TEST(Archive, CountsUseTheLongFormFrom65535)
{
    ArchiveWriter writer;
    writer.WriteCount(65534);
    writer.WriteCount(65535);
    EXPECT_EQ(writer.Bytes(), Bytes({0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}));
    ArchiveReader reader(writer.Bytes());
    EXPECT_EQ(reader.ReadCount(), 65534u);
    EXPECT_EQ(reader.ReadCount(), 65535u);
}

TEST(Archive, SingleByteStringsAreWindows1252)
{
    // "café €" is stored in one byte per character.
    EXPECT_EQ(Written("caf\xC3\xA9 \xE2\x82\xAC"), Bytes({6, 'c', 'a', 'f', 0xE9, ' ', 0x80}));
    EXPECT_EQ(ReadOne(Bytes({2, 0xE9, 0x9F})), "\xC3\xA9\xC5\xB8");
    // Bytes that are not UTF-8 have no characters; they are stored as they are.
    EXPECT_EQ(Written("\xE9x"), Bytes({2, 0xE9, 'x'}));
    // Every byte keeps its identity through reading and writing again.
    std::string all = Bytes({0xFF, 0x00, 0x01});
    // The prefix is the one the writer itself picks for 256 bytes, FF and then 0x0100, so the
    // comparison covers the prefix too. The loop includes bytes to which Windows-1252 assigns no
    // character.
    for (int byte = 0; byte < 256; ++byte) all += static_cast<char>(byte);
    EXPECT_EQ(Written(ReadOne(all)), all);
}

TEST(Archive, TextWithoutWindows1252FormIsStoredAs16BitCharacters)
{
    // Cyrillic Zhe and a character beyond the 16-bit plane (a surrogate pair).
    const std::string text = "a\xD0\x96\xF0\x9F\x98\x80";
    const std::string stored = Written(text);
    // The length 4 counts 16-bit units, not characters: one for a, one for Zhe and two for the
    // surrogate pair D83D DE00. One character without a single-byte form puts the whole string
    // into this form, so a takes two bytes as well.
    EXPECT_EQ(stored, Bytes({0xFF, 0xFE, 0xFF, 4, 'a', 0, 0x16, 0x04, 0x3D, 0xD8, 0x00, 0xDE}));
    EXPECT_EQ(ReadOne(stored), text);
}

// After the marker FF FE FF the length follows in the same three steps as for single-byte strings.
// It counts units, so 2 stands for four bytes.
TEST(Archive, Reads16BitCharactersWithEveryLengthForm)
{
    const std::string units = Bytes({'h', 0, 'i', 0});
    EXPECT_EQ(ReadOne(Bytes({0xFF, 0xFE, 0xFF, 2}) + units), "hi");
    EXPECT_EQ(ReadOne(Bytes({0xFF, 0xFE, 0xFF, 0xFF, 2, 0}) + units), "hi");
    EXPECT_EQ(ReadOne(Bytes({0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 2, 0, 0, 0}) + units), "hi");
    // The 16-bit length form may carry a small value.
    EXPECT_EQ(ReadOne(Bytes({0xFF, 3, 0, 'a', 'b', 'c'})), "abc");
    // A lone half of a surrogate pair cannot be a character; the rest of the text stays.
    EXPECT_EQ(ReadOne(Bytes({0xFF, 0xFE, 0xFF, 2, 0x00, 0xD8, 'x', 0})), "\xEF\xBF\xBDx");
}

// The length must be checked against the bytes that remain before anything is taken. The third
// case needs twice 4294967295 bytes, which does not fit in 32 bits; the fourth needs four bytes
// and has three; the last breaks off inside the prefix.
TEST(Archive, LengthsBeyondTheEndAreAShortFile)
{
    const std::string cases[] = {
        Bytes({5, 'a', 'b'}),
        Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 'a'}),      // 4 GiB - 1 bytes
        Bytes({0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 'a'}),  // 2 x (4 Gi - 1)
        Bytes({0xFF, 0xFE, 0xFF, 2, 'h', 0, 'i'}),
        Bytes({0xFF, 0xFF}),
    };
    for (const std::string& stored : cases) {
        ArchiveReader reader(stored);
        EXPECT_THROW(reader.ReadString(), ArchiveEndOfFile);
    }
    ArchiveReader reader(Bytes({1, 2, 3}));
    EXPECT_THROW(reader.ReadInt32(), ArchiveEndOfFile);
}

// All three dates keep their value 2.5 and read as Invalid, but 1 is the proper number for
// Invalid, so only 3 and -1 are counted. Reading goes on after an unknown status, as AtEnd shows.
TEST(Archive, UnknownDateStatusReadsAsInvalidAndIsCounted)
{
    ArchiveWriter writer;
    for (const std::int32_t status : {3, -1, 1}) {
        writer.WriteInt32(status);
        writer.WriteFloat64(2.5);
    }
    ArchiveReader reader(writer.Bytes());
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(reader.ReadDate(), CalendarDateTime(2.5, CalendarDateTime::Status::Invalid));
    }
    EXPECT_EQ(reader.UnknownStatuses(), 2u);
    EXPECT_TRUE(reader.AtEnd());
}
