/*
 * Pins the data file's byte layout and how loading and saving treat missing, cut-off and damaged
 * input. Layout tests run EncodeDataFile and DecodeDataFile on strings in memory, with expected
 * bytes put together by small helpers. Tests that need a real file use LoadDataFile and
 * SaveDataFile inside a TempFolder of their own, so they share no files. A decode that runs out
 * still leaves what it read in the content; a load that finds damage also moves the file aside, so
 * those tests check the content and the folder's listing together.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>

#include "calendar/core/datafile/Archive.h"
#include "calendar/core/datafile/DataFile.h"
#include "tests/calendar/core/datafile/DataFileTestSupport.h"

using datafile_test::ReadFileBytes;
using datafile_test::SampleContent;
using datafile_test::TempFolder;
using datafile_test::WriteFileBytes;

using namespace std::string_literals;

namespace {

// Takes ints rather than chars so that values such as 0xFF can be listed: where char is signed,
// 255 in a braced list of chars would be a narrowing error. Zero bytes are kept too, since nothing
// here stops at a terminator.
std::string Bytes(std::initializer_list<int> values)
{
    std::string out;
    for (const int value : values) out += static_cast<char>(value);
    return out;
}

// Copies the value in the machine's own byte order. On a little-endian machine Int32(-2) becomes
// FE FF FF FF, low byte first like the 16-bit counts that the tests spell out by hand as {1, 0}.
std::string Int32(std::int32_t value)
{
    std::string out(4, '\0');
    std::memcpy(out.data(), &value, 4);
    return out;
}

std::string Float64(double value)
{
    std::string out(8, '\0');
    std::memcpy(out.data(), &value, 8);
    return out;
}

// A 4-byte allocation count, four 2-byte list counts, the empty first retained string, picture
// size -1, an empty link and the empty second retained string: 4 + 8 + 1 + 4 + 1 + 1 = 19 bytes.
// Other tests slice it by these offsets: 8 is the headers' count, 12 the first retained string, 13
// the picture size.
const std::string kEmptyFile = Bytes({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF,
                                      0xFF, 0, 0});

// The count check is an ASSERT because one index is used on both lists below. It ends only this
// helper, so after a mismatch the caller still goes on to its remaining checks.
void ExpectSameEntries(const AllocationList& actual, const AllocationList& expected)
{
    ASSERT_EQ(actual.Count(), expected.Count());
    for (std::size_t i = 0; i < actual.Count(); ++i) {
        EXPECT_EQ(actual.At(i).begin, expected.At(i).begin) << i;
        EXPECT_EQ(actual.At(i).end, expected.At(i).end) << i;
        EXPECT_EQ(actual.At(i).kind, expected.At(i).kind) << i;
        EXPECT_EQ(actual.At(i).title, expected.At(i).title) << i;
        EXPECT_EQ(actual.At(i).state, expected.At(i).state) << i;
    }
}

void ExpectSameContent(const DataFileContent& actual, const DataFileContent& expected)
{
    ExpectSameEntries(actual.allocations, expected.allocations);
    EXPECT_EQ(actual.names, expected.names);
    EXPECT_EQ(actual.numbers, expected.numbers);
    EXPECT_EQ(actual.headers, expected.headers);
    EXPECT_EQ(actual.messages, expected.messages);
    EXPECT_EQ(actual.retained1, expected.retained1);
    EXPECT_EQ(actual.retained2, expected.retained2);
    // Size and bytes are compared separately because sizes -1 and 0 both go with an empty byte
    // list.
    EXPECT_EQ(actual.linkedPictureSize, expected.linkedPictureSize);
    EXPECT_EQ(actual.linkedPictureLink, expected.linkedPictureLink);
    EXPECT_EQ(actual.linkedPictureBytes, expected.linkedPictureBytes);
}

// The list is the first k elements of the original, followed only by empty fill-ups.
void ExpectPrefixThenEmpty(const std::vector<std::string>& list,
                           const std::vector<std::string>& original, std::size_t cut)
{
    // k stops at the first element that differs, and from there on only "" is accepted. Against
    // {"1", "2", "3"}, the list {"1", "", ""} gives k = 1 and passes, while {"1", "", "3"} fails
    // at index 2.
    std::size_t k = 0;
    while (k < list.size() && k < original.size() && list[k] == original[k]) ++k;
    for (std::size_t i = k; i < list.size(); ++i) EXPECT_EQ(list[i], "") << "cut " << cut;
}

}  // namespace

TEST(DataFile, MissingFileLoadsEmptyAndSavesTheNineteenByteFile)
{
    TempFolder folder;
    const std::string path = folder.File("Dovrin.db");
    DataFileContent content;
    EXPECT_EQ(LoadDataFile(path, content), DataFileLoadResult::NoFile);
    // -1 stands for no picture, and the save below writes it as the four 0xFF bytes in kEmptyFile.
    EXPECT_EQ(content.linkedPictureSize, -1);
    ASSERT_TRUE(SaveDataFile(path, content));
    EXPECT_EQ(ReadFileBytes(path), kEmptyFile);
    // Listing puts a space after each name, hence the trailing one. The single name also shows
    // that the save left no temporary file behind.
    EXPECT_EQ(folder.Listing(), "Dovrin.db ");
}

TEST(DataFile, OneOfEachItemByteForByte)
{
    DataFileContent content;
    // The two dates differ in status so that both stored values show up: Valid is written as 0 and
    // Invalid as 1. The invalid date's number, 36893.5, is still written.
    content.allocations.Append({CalendarDateTime(36892.0, CalendarDateTime::Status::Valid),
                                CalendarDateTime(36893.5, CalendarDateTime::Status::Invalid),
                                AllocationKind::Day, "Ab", AllocationState::Added});
    content.names = {"N"};
    content.numbers = {"1"};
    content.retained1 = "r";
    content.linkedPictureSize = 3;
    content.linkedPictureLink = "L";
    content.linkedPictureBytes = {'B', 'M', '!'};
    // The title is split from its length byte because A and b are hex digits: "\x02Ab" would be
    // read as one escape. The two 0, 0 pairs are the empty headers and messages, and the final 0
    // is the empty second retained string.
    const std::string expected = Int32(1) + Int32(0) + Float64(36892.0) + Int32(1) +
                                 Float64(36893.5) + Int32(2) + "\x02" "Ab" + Int32(-2) +
                                 Bytes({1, 0, 1, 'N', 1, 0, 1, '1', 0, 0, 0, 0, 1, 'r'}) +
                                 Int32(3) + "\x01L" "BM!" + Bytes({0});
    EXPECT_EQ(EncodeDataFile(content), expected);

    DataFileContent read;
    EXPECT_EQ(DecodeDataFile(expected, read), DataFileDecodeResult::Whole);
    ExpectSameContent(read, content);
}

TEST(DataFile, SaveAndLoadGiveTheSameContent)
{
    TempFolder folder;
    const std::string path = folder.File("Dovrin.db");
    // The sample has accented titles and Cyrillic headers, so the round trip covers text beyond
    // ASCII as well as forty entries in each list.
    const DataFileContent saved = SampleContent(1, 40);
    ASSERT_TRUE(SaveDataFile(path, saved));
    DataFileContent loaded;
    EXPECT_EQ(LoadDataFile(path, loaded), DataFileLoadResult::Loaded);
    ExpectSameContent(loaded, saved);
    // Saved again unchanged, the file stays byte for byte.
    const std::string first = ReadFileBytes(path);
    ASSERT_TRUE(SaveDataFile(path, loaded));
    EXPECT_EQ(ReadFileBytes(path), first);
}

TEST(DataFile, LongListCountAndPictureSizes)
{
    DataFileContent content;
    // 65535 is the smallest count that cannot be stored in 16 bits, because 0xFFFF there announces
    // a 32-bit count instead.
    content.names.assign(65535, "");
    content.numbers.assign(65535, "");
    const std::string bytes = EncodeDataFile(content);
    // Offset 4 is the names' count, right after the allocation count: the marker FF FF, then 65535
    // as FF FF 00 00.
    EXPECT_EQ(bytes.substr(4, 6), Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}));
    DataFileContent read;
    EXPECT_EQ(DecodeDataFile(bytes, read), DataFileDecodeResult::Whole);
    EXPECT_EQ(read.names.size(), 65535u);

    // Size 0 is written as 0 and no bytes follow; a size other than -1 below 0 stays as held.
    for (const std::int32_t size : {0, -7}) {
        DataFileContent picture;
        picture.linkedPictureSize = size;
        picture.linkedPictureLink = "x";
        // Offset 13 is the picture size, as the lists and the first retained string are empty.
        // After the size come the link "x" and the empty second retained string, with no picture
        // bytes between them.
        EXPECT_EQ(EncodeDataFile(picture).substr(13), Int32(size) + "\x01x" + Bytes({0}));
    }
}

TEST(DataFile, NegativeAllocationCountReadsOnWithTheRest)
{
    // The negative count is followed directly by the names, so it must use up its own four bytes
    // and nothing more. The slice from offset 8 supplies the empty headers, messages and
    // everything after them.
    const std::string bytes = Int32(-3) + Bytes({1, 0, 1, 'N', 1, 0, 1, '5'}) +
                              kEmptyFile.substr(8);
    DataFileContent read;
    EXPECT_EQ(DecodeDataFile(bytes, read), DataFileDecodeResult::Whole);
    EXPECT_EQ(read.allocations.Count(), 0u);
    EXPECT_EQ(read.names, std::vector<std::string>{"N"});
    EXPECT_EQ(read.numbers, std::vector<std::string>{"5"});
    // Written back, the count is the number of entries.
    EXPECT_EQ(EncodeDataFile(read).substr(0, 4), Int32(0));
}

TEST(DataFile, RetainedStringsAreWrittenBackAsStored)
{
    // The first as 16-bit characters although it has a one-byte form, the second with a
    // 16-bit length that a one-byte prefix could carry.
    const std::string first = Bytes({0xFF, 0xFE, 0xFF, 3, 'a', 0, 'b', 0, 0xE9, 0});
    // The inner 0xFF sits in the middle of the text, where it is an ordinary character and not a
    // length marker.
    const std::string second = Bytes({0xFF, 3, 0, 'x', 0xFF, 'z'});
    // The first 12 bytes are the five zero counts. The s suffix matters for the empty link: a
    // plain "\x00" would be added as an empty C string and the file would be one byte short.
    const std::string file = kEmptyFile.substr(0, 12) + first + Int32(-1) + "\x00"s + second;
    TempFolder folder;
    const std::string path = folder.File("Dovrin.db");
    WriteFileBytes(path, file);
    DataFileContent content;
    ASSERT_EQ(LoadDataFile(path, content), DataFileLoadResult::Loaded);
    // The content holds UTF-8, so the stored character E9 00 comes out as C3 A9, and the single
    // byte 0xFF of the second string as C3 BF.
    EXPECT_EQ(content.retained1, "ab\xC3\xA9");
    EXPECT_EQ(content.retained2, "x\xC3\xBFz");
    ASSERT_TRUE(SaveDataFile(path, content));
    EXPECT_EQ(ReadFileBytes(path), file);

    // Text that was changed is stored in the usual form.
    content.retained2 = "y";
    // The offset is where the second string began in the original file. It still fits only if the
    // unchanged first string keeps its longer stored form.
    EXPECT_EQ(EncodeDataFile(content).substr(file.size() - second.size()), "\x01y");
}

TEST(DataFile, EveryCutKeepsWholeItemsAndPairsTheLists)
{
    const DataFileContent original = SampleContent(4, 3);
    const std::string whole = EncodeDataFile(original);
    std::size_t previousItems = 0;
    // The loop stops short of the full size, so each cut is missing at least the last byte, and
    // even the empty input at cut 0 must report EndedEarly.
    for (std::size_t cut = 0; cut < whole.size(); ++cut) {
        DataFileContent read;
        ASSERT_EQ(DecodeDataFile(whole.substr(0, cut), read), DataFileDecodeResult::EndedEarly)
            << cut;
        // Asserted before the loop so that indexing the original's entries stays in range.
        ASSERT_LE(read.allocations.Count(), original.allocations.Count());
        for (std::size_t i = 0; i < read.allocations.Count(); ++i) {
            EXPECT_EQ(read.allocations.At(i).title, original.allocations.At(i).title);
        }
        EXPECT_EQ(read.names.size(), read.numbers.size()) << cut;
        EXPECT_EQ(read.headers.size(), read.messages.size()) << cut;
        for (const auto& [list, source] :
             {std::pair{&read.names, &original.names}, std::pair{&read.numbers, &original.numbers},
              std::pair{&read.headers, &original.headers},
              std::pair{&read.messages, &original.messages}}) {
            ExpectPrefixThenEmpty(*list, *source, cut);
        }
        // Nothing is ever a partial picture.
        EXPECT_TRUE(read.linkedPictureSize == -1 ||
                    read.linkedPictureBytes.size() ==
                        static_cast<std::size_t>(read.linkedPictureSize))
            << cut;
        // A longer file never gives less.
        const std::size_t items = read.allocations.Count() + read.names.size() +
                                  read.headers.size() + read.retained1.size() +
                                  read.linkedPictureBytes.size();
        // Numbers and messages are left out of the sum because their sizes were just checked to
        // equal those of names and headers. The fill-ups therefore count once, through the longer
        // list of each pair.
        EXPECT_GE(items, previousItems) << cut;
        previousItems = items;
    }
}

TEST(DataFile, CutsAtNamedPlaces)
{
    DataFileContent original;
    original.allocations.Append({CalendarDateTime(1.0, CalendarDateTime::Status::Valid),
                                 CalendarDateTime(2.0, CalendarDateTime::Status::Valid),
                                 AllocationKind::Month, "T", AllocationState::FromPicture});
    original.names = {"n1", "n2", "n3"};
    original.numbers = {"1", "2", "3"};
    original.headers = {"h1", "h2", "h3"};
    original.messages = {"m1", "m2", "m3"};
    const std::string whole = EncodeDataFile(original);
    // Where each list's count begins: after the 4-byte count and one 34-byte entry, and after
    // three 3-byte names, then three 2-byte numbers.
    const std::size_t namesAt = 4 + 34;
    const std::size_t numbersAt = namesAt + 2 + 9;
    const std::size_t headersAt = numbersAt + 2 + 6;
    // Guards the offsets worked out above: if an entry or string changed its size, the cuts below
    // would land somewhere else. Here namesAt is 38, numbersAt 49 and headersAt 57.
    ASSERT_EQ(whole.substr(headersAt, 5), Bytes({3, 0, 2, 'h', '1'}));

    // Inside the second number: the third name has its number filled up with "".
    DataFileContent inNumbers;
    // Five bytes into the numbers are the count (2), the whole "1" (2) and the length byte of "2"
    // without its character.
    DecodeDataFile(whole.substr(0, numbersAt + 5), inNumbers);
    EXPECT_EQ(inNumbers.names, original.names);
    EXPECT_EQ(inNumbers.numbers, (std::vector<std::string>{"1", "", ""}));
    EXPECT_TRUE(inNumbers.headers.empty() && inNumbers.messages.empty());

    // Inside the third header: allocations, the whole book and two headers stay.
    DataFileContent inHeaders;
    // Nine bytes into the headers are the count (2), "h1" and "h2" (3 each) and the length byte of
    // "h3". Both messages are then fill-ups.
    DecodeDataFile(whole.substr(0, headersAt + 9), inHeaders);
    EXPECT_EQ(inHeaders.allocations.Count(), 1u);
    EXPECT_EQ(inHeaders.names, original.names);
    EXPECT_EQ(inHeaders.numbers, original.numbers);
    EXPECT_EQ(inHeaders.headers, (std::vector<std::string>{"h1", "h2"}));
    EXPECT_EQ(inHeaders.messages, (std::vector<std::string>{"", ""}));
}

TEST(DataFile, ClaimsBeyondTheEndAreAShortFileNotAnAllocation)
{
    struct Case {
        const char* what;
        std::string bytes;
    };
    // The list count uses the 0xFFFF marker and then claims 0xFFFFFFFF strings. The string length
    // climbs through all its widths, FF, then FF FF, then four more FF bytes. Memory must not be
    // set aside on the strength of such claims.
    const Case cases[] = {
        {"allocation count", Int32(std::numeric_limits<std::int32_t>::max()) + Int32(0)},
        {"list count", Int32(0) + Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 1, 'a'})},
        {"string length", Int32(0) + Bytes({1, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF})},
        {"picture size", kEmptyFile.substr(0, 13) + Int32(0x7FFFFFFF) + "\x01L" "BM"},
    };
    for (const Case& c : cases) {
        DataFileContent read;
        EXPECT_EQ(DecodeDataFile(c.bytes, read), DataFileDecodeResult::EndedEarly) << c.what;
        // A picture whose bytes run out is dropped as a whole, so the size goes back to -1 and the
        // two bytes present are not kept.
        EXPECT_EQ(read.linkedPictureSize, -1) << c.what;
        EXPECT_TRUE(read.linkedPictureBytes.empty()) << c.what;
    }
    DataFileContent read;
    DecodeDataFile(cases[1].bytes, read);
    // What came before the end is kept: the one string that was there, with an empty number to
    // pair it.
    EXPECT_EQ(read.names, std::vector<std::string>{"a"});
    EXPECT_EQ(read.numbers, std::vector<std::string>{""});
    DecodeDataFile(cases[3].bytes, read);
    EXPECT_EQ(read.linkedPictureLink, "L");
}

TEST(DataFile, DamagedFileIsMovedAsideNeverOverEarlierOnes)
{
    TempFolder folder;
    const std::string path = folder.File("Dovrin.db");
    DataFileContent good;
    good.allocations.Append({CalendarDateTime(1.0, CalendarDateTime::Status::Valid),
                             CalendarDateTime(2.0, CalendarDateTime::Status::Valid),
                             AllocationKind::Day, "kept", AllocationState::FromPicture});
    good.names = {"Ann"};
    good.numbers = {"1"};
    // Bytes after the last item: no writer makes them.
    const std::string damaged = EncodeDataFile(good) + "more";

    // The second round finds the first round's copy still in the folder, so the new one must take
    // the name with .1 added.
    for (const char* expectedAside : {"Dovrin.db.damaged", "Dovrin.db.damaged.1"}) {
        // Adding the expected name makes the bytes differ per round, so the copies can be told
        // apart afterwards.
        WriteFileBytes(path, damaged + expectedAside);
        DataFileContent read;
        const DataFileLoad load = LoadDataFile(path, read);
        EXPECT_EQ(load.result, DataFileLoadResult::DamagedMovedAside);
        EXPECT_EQ(load.keptAs, folder.File(expectedAside));
        ASSERT_EQ(read.allocations.Count(), 1u);
        EXPECT_EQ(read.allocations.At(0).title, "kept");
        EXPECT_EQ(read.names, good.names);
        EXPECT_FALSE(std::filesystem::exists(path));
        EXPECT_EQ(ReadFileBytes(folder.File(expectedAside)), damaged + expectedAside);
    }
    // Checks the first copy again after the second round, which is when it could have been
    // overwritten.
    EXPECT_EQ(ReadFileBytes(folder.File("Dovrin.db.damaged")), damaged + "Dovrin.db.damaged");
    EXPECT_EQ(folder.Listing(), "Dovrin.db.damaged Dovrin.db.damaged.1 ");
}

// A count or a length that claims more than the file holds reads as a file that ends early,
// yet the rest of the file may still be there: the file is kept aside before a save can replace
// it with what was read.
TEST(DataFile, AFileThatClaimsMoreThanItHoldsIsKeptAsideWithWhatWasReadLoaded)
{
    for (const datafile_test::DamagedFile& damaged : datafile_test::DamagedFiles()) {
        SCOPED_TRACE(damaged.what);
        // A new folder for each case, so the plain .damaged name is free each time.
        TempFolder folder;
        const std::string path = folder.File("Dovrin.db");
        WriteFileBytes(path, damaged.bytes);
        DataFileContent read;
        const DataFileLoad load = LoadDataFile(path, read);
        EXPECT_EQ(load.result, DataFileLoadResult::DamagedMovedAside);
        EXPECT_EQ(load.keptAs, folder.File("Dovrin.db.damaged"));
        EXPECT_EQ(folder.Listing(), "Dovrin.db.damaged ");
        EXPECT_EQ(ReadFileBytes(folder.File("Dovrin.db.damaged")), damaged.bytes);
        EXPECT_EQ(read.allocations.Count(), damaged.allocationsRead);
        // The three-iterator std::equal below would read past a shorter list. The list may be
        // longer: with the names' count made 3, the numbers' count 02 00 is taken as a length of 2
        // and a zero byte, which yields a third name of stray bytes.
        ASSERT_GE(read.names.size(), damaged.namesRead.size());
        EXPECT_TRUE(std::equal(damaged.namesRead.begin(), damaged.namesRead.end(),
                               read.names.begin()));

        // The first save writes what was read beside the copy, which stays as it was.
        ASSERT_TRUE(SaveDataFile(path, read));
        EXPECT_EQ(ReadFileBytes(folder.File("Dovrin.db.damaged")), damaged.bytes);
        EXPECT_EQ(folder.Listing(), "Dovrin.db Dovrin.db.damaged ");
    }
}

TEST(DataFile, UnknownDateStatusReadsAsInvalidAndTheRestLoads)
{
    TempFolder folder;
    const std::string path = folder.File("Dovrin.db");
    DataFileContent good = SampleContent(1);
    std::string bytes = EncodeDataFile(good);
    // Offset 4 follows the allocation count and is the low byte of the status, so the stored value
    // becomes 7.
    bytes[4] = 7;  // the first entry's begin status
    WriteFileBytes(path, bytes);

    DataFileContent read;
    EXPECT_EQ(LoadDataFile(path, read), DataFileLoadResult::Loaded);
    ASSERT_EQ(read.allocations.Count(), good.allocations.Count());
    EXPECT_EQ(read.allocations.At(0).begin.GetStatus(), CalendarDateTime::Status::Invalid);
    EXPECT_EQ(read.allocations.At(1).begin, good.allocations.At(1).begin);
    EXPECT_EQ(read.names, good.names);
    EXPECT_EQ(read.messages, good.messages);
    EXPECT_EQ(read.linkedPictureBytes, good.linkedPictureBytes);
    // An unknown status alone is not damage, so the file stays where it is and no copy is made.
    EXPECT_EQ(folder.Listing(), "Dovrin.db ");

    // Unknown statuses in bytes that then end before their counts are met: no data file.
    const std::string garbage("\x02\x00\x00\x00\x09\x00\x00\x00", 8);
    // The count asks for 2 entries and the first status is 9. The 20 bytes fill the first entry's
    // dates, kind and one-letter title (8 + 4 + 4 + 2), then run out two bytes into its state.
    WriteFileBytes(path, garbage + std::string(20, '\x01'));
    DataFileContent none;
    EXPECT_EQ(LoadDataFile(path, none), DataFileLoadResult::DamagedMovedAside);
    EXPECT_EQ(folder.Listing(), "Dovrin.db.damaged ");
}

TEST(DataFile, SaveKeepsThePermissionsOfTheFileItReplaces)
{
    TempFolder folder;
    const std::string path = folder.File("Dovrin.db");
    WriteFileBytes(path, kEmptyFile);
    // Set explicitly because the mode of a newly written file depends on the umask. 0640 differs
    // from the 0644 that a new file gets under the common umask 022, so a save that did not carry
    // the mode over would show.
    std::filesystem::permissions(path, std::filesystem::perms(0640));
    ASSERT_TRUE(SaveDataFile(path, SampleContent(1)));
    EXPECT_EQ(std::filesystem::status(path).permissions(), std::filesystem::perms(0640));
}
