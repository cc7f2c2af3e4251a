// Damaged and hostile archives: what libarchive only warns of, headers that are no headers,
// names that would break the text they appear in, compression stacked to make bombs, and
// archives that unpack without end.

#include <gtest/gtest.h>
#include <lzma.h>
#include <sys/stat.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "calendar/core/packs/ArchivePackInstaller.h"
#include "calendar/core/packs/PackSummaryText.h"
#include "tests/calendar/core/packs/InstallerTestSupport.h"

using namespace pack_test;

// Each zip member carries its own checksum, so a bad one says nothing about its neighbours: the
// pack itself is not refused, and the members before and after are installed.
TEST(ArchivePackDamage, AZipMemberWithABadChecksumIsRefusedAsDamagedAndNothingOfItStays)
{
    PackFixture fixture;
    fixture.pack = fixture.root / "Dovrin-Test.zip";
    RawZip zip;
    // The last argument gives this member a checksum that does not fit its data.
    zip.Member(kAutumn, "autumn picture data")
        .Member(kWinter, "winter picture data", true)
        .Member(kSpring, "spring picture data");
    WriteFile(fixture.pack, zip.Bytes());

    const ArchivePackSummary summary = fixture.Install();

    EXPECT_EQ(summary.refusal, PackRefusal::None);
    EXPECT_EQ(summary.installed, (std::vector<std::string>{kAutumn, kSpring})) << summary.detail;
    EXPECT_EQ(RefusalsByName(summary),
              (std::map<std::string, MemberRefusal>{{kWinter, MemberRefusal::Damaged}}));
    // The snapshot is compared as a whole, so a partly written winter picture left behind under
    // any name would show as an extra entry.
    EXPECT_EQ(Snapshot(fixture.stills),
              (std::map<std::string, std::string>{{kAutumn, "autumn picture data"},
                                                  {kSpring, "spring picture data"}}));
}

// A tar has no list of its members; the place of each header follows from the size in the one
// before. Once a header cannot be read there is no telling where the next begins, so the install
// stops there, keeps what came before and reports itself incomplete.
TEST(ArchivePackDamage, ATarHeaderThatIsNoHeaderStopsTheInstallWithoutBlamingTheMembersAfterIt)
{
    PackFixture fixture;
    RawTar tar;
    // The 700 bytes fill two blocks of 512, so member data lies between the broken header and the
    // next good one. Being random, they do not pass for a header or for the zero blocks that end a
    // tar.
    tar.Member(kAutumn, 6, "autumn")
        .Member(kWinter, 700, RandomBytes(700, 11), true)
        .Member(kSpring, 6, "spring")
        .End();
    WriteFile(fixture.pack, tar.Bytes());

    const ArchivePackSummary summary = fixture.Install();

    EXPECT_EQ(summary.refusal, PackRefusal::None);
    EXPECT_FALSE(summary.complete);
    EXPECT_NE(summary.detail.find("The archive is damaged"), std::string::npos) << summary.detail;
    EXPECT_EQ(summary.installed, std::vector<std::string>{kAutumn});
    // Neither the member with the broken header nor the one after it is listed as refused; the
    // fault is told once, in `detail`.
    EXPECT_EQ(summary.refusedCount, 0u);
    EXPECT_EQ(Snapshot(fixture.stills), (std::map<std::string, std::string>{{kAutumn, "autumn"}}));
}

TEST(ArchivePackDamage, NamesWithControlCharactersAreRefused)
{
    PackFixture fixture;
    // Some of these are more than one byte: U+0085 is c2 85 and U+202E, which reverses text, is e2
    // 80 ae. A check for single bytes below 0x20 would let them through. The bell stands in a
    // later field of its name, so the whole name has to be looked at and not only its first part.
    const std::vector<std::string> names{
        "^Line\nFeed^^^3^0",    "^Carriage\rReturn^^^3^0", "^Tab\tbed^^^3^0",
        "^Red\x1b[31m^^^3^0",   "^Rub\x7fout^^^3^0",       "^Next\xc2\x85line^^^3^0",
        "^Bell^Info\a^^3^0",
        // Marks that turn the text's direction, and line and paragraph separators.
        "^Left\xe2\x80\xaato right^^^3^0", "^Right\xe2\x80\xabto left^^^3^0",
        "^Pop\xe2\x80\xac^^^3^0", "^Override\xe2\x80\xad^^^3^0", "^Elif\xe2\x80\xae^^^3^0",
        "^Isolate\xe2\x81\xa6^^^3^0", "^Isolate\xe2\x81\xa7^^^3^0",
        "^Isolate\xe2\x81\xa8^^^3^0", "^Pop isolate\xe2\x81\xa9^^^3^0",
        "^Mark\xe2\x80\x8e^^^3^0", "^Mark\xe2\x80\x8f^^^3^0", "^Arabic mark\xd8\x9c^^^3^0",
        "^Line\xe2\x80\xa8separator^^^3^0", "^Paragraph\xe2\x80\xa9separator^^^3^0",
    };
    ArchiveBuilder builder(fixture.pack, Form::TarGz);
    for (const std::string& name : names) builder.File(name, "controlled");
    // Two spellings of é that must still pass: c3 a9 is UTF-8 and a lone e9 is Windows-1252. Both
    // files keep the bytes of their names as they came.
    builder.File("^Caf\xc3\xa9^^^3^0", "plain").File("^Caf\xe9 1252^^^3^0", "plain 1252").Close();

    const ArchivePackSummary summary = fixture.Install();

    std::map<std::string, MemberRefusal> expected;
    for (const std::string& name : names) expected[name] = MemberRefusal::ControlCharacter;
    EXPECT_EQ(RefusalsByName(summary), expected);
    EXPECT_EQ(Snapshot(fixture.stills),
              (std::map<std::string, std::string>{{"^Caf\xc3\xa9^^^3^0", "plain"},
                                                  {"^Caf\xe9 1252^^^3^0", "plain 1252"}}));
}

// Each layer of compression multiplies what a small file can grow to, so a second layer is refused
// outright, however little it holds. A zip counts as one layer already, which is why gzip around
// it makes two.
TEST(ArchivePackDamage, APackCompressedMoreThanOnceIsRefusedBeforeAnythingIsWritten)
{
    const std::map<Form, std::string> forms{{Form::TarGzInGz, "gzip in gzip"},
                                            {Form::TarGzInXz, "gzip in xz"},
                                            {Form::ZipInGz, "zip in gzip"}};
    for (const auto& [form, description] : forms) {
        SCOPED_TRACE(description);
        PackFixture fixture;
        // Close finishes the archive before Install reads it. The pack's name is not changed to
        // suit the form, so the layers have to be found from the content.
        ArchiveBuilder(fixture.pack, form).File(kAutumn, "autumn").Close();

        const ArchivePackSummary summary = fixture.Install();

        EXPECT_EQ(summary.refusal, PackRefusal::CompressedTwice);
        EXPECT_EQ(summary.detail,
                  "The pack is compressed more than once (gzip inside xz, say), which no image "
                  "pack needs.");
        EXPECT_TRUE(Names(fixture.stills).empty());
    }
}

// Members that are left out still have to be unpacked to reach the next one; the bound counts
// them as well, so a small pack cannot keep the install busy for hours.
TEST(ArchivePackDamage, APackThatUnpacksBeyondTheBoundIsRefusedWhateverTheBytesAreFor)
{
    // `members` adds the oversized part between the autumn and spring pictures, so each pack has a
    // good picture before the bound is passed.
    struct Case {
        const char* description;
        const char* packName;
        Form form;
        std::function<void(ArchiveBuilder&)> members;
    };
    // 3 MiB against a bound of 1 MiB. Zeros shrink to almost nothing, which keeps the pack file
    // itself far below the bound.
    const std::string zeros(3 << 20, '\0');
    const Case cases[] = {
        {"a member left out, gzip", "Dovrin-Test.tar.gz", Form::TarGz,
         [&](ArchiveBuilder& pack) { pack.File("readme.txt", zeros); }},
        {"a picture too large, gzip", "Dovrin-Test.tar.gz", Form::TarGz,
         [&](ArchiveBuilder& pack) { pack.File(kWinter, zeros); }},
        {"a member of unstated size, zip", "Dovrin-Test.zip", Form::Zip,
         [](ArchiveBuilder& pack) { pack.ZerosOfUnstatedSize("readme.txt", 3 << 20); }},
        {"as its xz index declares", "Dovrin-Test.tar.xz", Form::TarXz,
         [&](ArchiveBuilder& pack) { pack.File("readme.txt", zeros); }},
    };
    ArchivePackLimits limits;
    limits.maxUnpackedBytes = 1 << 20;
    // The picture limit is as low as the pack's, so the 3 MiB picture is too large for both; the
    // pack's refusal has to win over a refusal of that member alone.
    limits.maxPictureBytes = 1 << 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        PackFixture fixture;
        fixture.pack = fixture.root / c.packName;
        {
            // The inner block ends the builder's life before the size of the file is looked at.
            ArchiveBuilder builder(fixture.pack, c.form);
            builder.File(kAutumn, "autumn");
            c.members(builder);
            builder.File(kSpring, "spring");
            builder.Close();
        }
        // If the file were over the bound, the check on the pack file's own size would refuse it
        // with another text, and the unpacking would not be tested.
        ASSERT_LT(fs::file_size(fixture.pack), limits.maxUnpackedBytes);

        const ArchivePackSummary summary = fixture.Install(limits);

        EXPECT_EQ(summary.refusal, PackRefusal::TooLarge);
        EXPECT_EQ(summary.detail,
                  "The pack unpacks to more than 1 MB, the most a pack may unpack to.");
        // The autumn picture was whole and came first, yet it must not remain either: a pack
        // refused for its size leaves nothing.
        EXPECT_TRUE(Names(fixture.stills).empty());
    }

    // A plain tar of 3000 random bytes cannot come below 2000, so this time the file's own size is
    // what is refused. The text still says 1 MB, as the figure shown does not fall to 0 for a
    // small bound.
    PackFixture large;
    ArchiveBuilder(large.pack, Form::Tar).File(kAutumn, RandomBytes(3000, 12)).Close();
    limits.maxUnpackedBytes = 2000;
    const ArchivePackSummary tooLarge = large.Install(limits);
    EXPECT_EQ(tooLarge.refusal, PackRefusal::TooLarge) << "a pack file larger";
    EXPECT_EQ(tooLarge.detail, "The pack file is larger than 1 MB, the most a pack file may be.");
}

// Opening a FIFO for reading normally waits until someone writes to it, and no one does here, so
// an install that opened the pack in the ordinary way would hang this test. Both names end like
// packs, so the name alone must not decide.
TEST(ArchivePackDamage, APipeOrAFolderIsNoPackAndNothingWaitsForIt)
{
    PackFixture fixture;
    const std::string pipe = fixture.root / "Dovrin-Pipe.tar.gz";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string folder = fixture.root / "Dovrin-Folder.zip";
    fs::create_directories(folder);
    for (const std::string& pack : {pipe, folder}) {
        const ArchivePackSummary summary = InstallArchivePack(pack, fixture.stills.string());
        EXPECT_EQ(summary.refusal, PackRefusal::Unreadable) << pack;
        EXPECT_EQ(summary.detail, "The pack cannot be read: it is not a plain file.");
    }
    EXPECT_TRUE(Names(fixture.stills).empty());
}

namespace {

// Makes the LZMA2 filter of the first block of a one-stream .xz file ask for the dictionary that
// `property` stands for (40: 4 GiB), and seals the block header with its new checksum. The data
// decodes the same with a larger dictionary; only the memory it asks for changes.
void AskForDictionary(const std::string& path, std::uint8_t property)
{
    // The block header begins with its size, where a stored n means (n + 1) * 4 bytes, then come
    // flags, up to two optional sizes and the filters. Its last four bytes are a CRC32 of all
    // before them, so the decoder would reject the changed property without a new checksum.
    std::string bytes = ReadFile(path);
    const auto byteAt = [&bytes](std::size_t i) { return static_cast<std::uint8_t>(bytes[i]); };
    constexpr std::size_t kBlock = 12;  // after the stream header
    const std::size_t headerSize = (std::size_t{byteAt(kBlock)} + 1) * 4;
    const std::uint8_t flags = byteAt(kBlock + 1);
    std::size_t at = kBlock + 2;
    // These numbers hold seven bits in each byte, with the top bit set on all but the last: 0x80
    // 0x01 takes two bytes and 0x05 takes one.
    const auto skipNumber = [&] {
        while (byteAt(at) & 0x80) ++at;
        ++at;
    };
    if (flags & 0x40) skipNumber();
    if (flags & 0x80) skipNumber();
    // The two low bits hold the number of filters less one. A failed ASSERT leaves this helper but
    // not the test that called it, and it can only stand in a function returning void.
    ASSERT_EQ(flags & 3, 0) << "one filter";
    ASSERT_EQ(byteAt(at), 0x21) << "LZMA2";
    ASSERT_EQ(byteAt(at + 1), 1) << "one byte of properties";
    bytes[at + 2] = static_cast<char>(property);
    const std::uint32_t crc = lzma_crc32(
        reinterpret_cast<const std::uint8_t*>(bytes.data()) + kBlock, headerSize - 4, 0);
    // The checksum is stored with its lowest byte first: 0x11223344 becomes 44 33 22 11.
    for (int i = 0; i < 4; ++i)
        bytes[kBlock + headerSize - 4 + i] = static_cast<char>(crc >> (8 * i));
    WriteFile(path, bytes);
}

// Where the check of the last block of a one-stream .xz file ends: just before its index.
std::size_t XzCheckEnd(const std::string& bytes)
{
    // The footer is the last 12 bytes, and bytes 4 to 7 of it hold the index's size, lowest byte
    // first, again as (n + 1) * 4. In a file of 100 bytes with a stored 1, the index takes 8, so
    // the check ends at 100 - 12 - 8 = 80 and its last byte is number 79.
    std::uint32_t backward = 0;
    for (int i = 3; i >= 0; --i)
        backward = (backward << 8) | static_cast<std::uint8_t>(bytes[bytes.size() - 8 + i]);
    return bytes.size() - 12 - (std::size_t{backward} + 1) * 4;
}

}  // namespace

// The header of an xz stream says how much memory unpacking it takes; a few hundred kilobytes
// may ask for gigabytes.
TEST(ArchivePackDamage, AnXzPackThatAsksForMoreMemoryThanTheLimitIsRefused)
{
    PackFixture fixture;
    fixture.pack = fixture.root / "Dovrin-Test.tar.xz";
    ArchiveBuilder(fixture.pack, Form::TarXz).File(kAutumn, "autumn").Close();
    AskForDictionary(fixture.pack, 40);

    // The peak only rises, so a large buffer that was freed before Install returned would still
    // show. The figures are in kilobytes: less than 64 MiB more means that the dictionary was
    // refused before it was filled.
    const long peakBefore = PeakResidentKb();
    const ArchivePackSummary summary = fixture.Install();
    EXPECT_LT(PeakResidentKb() - peakBefore, 64 * 1024);

    EXPECT_EQ(summary.refusal, PackRefusal::TooLarge);
    // The dictionary alone accounts for 4096 MB; the decoder's other needs bring the figure to
    // 4097.
    EXPECT_EQ(summary.detail,
              "Unpacking the pack would take 4097 MB of memory, more than the 256 MB a pack may "
              "take.");
    EXPECT_TRUE(Names(fixture.stills).empty());

    // What the limit allows unpacks as before.
    AskForDictionary(fixture.pack, 24);  // 64 MiB, the most xz's presets ask for
    // The second change overwrites the same property byte, so this is the same archive asking for
    // less. It shows that the refusal came from the memory asked for and not from the patched
    // header.
    EXPECT_EQ(fixture.Install().installed, std::vector<std::string>{kAutumn});
}

// A stream that fails its check may have been damaged anywhere: no picture of it can be trusted,
// not even those before a header that is no header.
TEST(ArchivePackDamage, APackWhoseCompressedStreamFailsItsCheckInstallsNothing)
{
    // Gives back a function that writes the same three pictures in the chosen form. `form` is
    // captured by value because that function is called after this one has returned.
    const auto made = [](Form form) {
        return [form](const std::string& path) {
            ArchiveBuilder(path, form)
                .File(kAutumn, RandomBytes(3000, 21))
                .File(kWinter, "winter")
                .File(kSpring, "spring")
                .Close();
        };
    };
    struct Case {
        const char* description;
        const char* packName;
        std::function<void(const std::string& path)> make;
        // Finds the byte to damage in the finished file, since its place depends on how long the
        // compressed data came out.
        std::function<std::size_t(const std::string&)> damagedByte;
        std::string detail;
    };
    // A gzip file ends in eight bytes: four of CRC and then four of length. The CRC therefore
    // starts 8 from the end and the length, used by the next case, 4 from the end.
    const auto gzipCrc = [](const std::string& bytes) { return bytes.size() - 8; };
    const Case cases[] = {
        {"gzip's CRC", "Dovrin-Test.tar.gz", made(Form::TarGz), gzipCrc,
         "The pack is damaged: its compressed data is corrupt (incorrect data check)."},
        {"gzip's length", "Dovrin-Test.tar.gz", made(Form::TarGz),
         [](const std::string& bytes) { return bytes.size() - 4; },
         "The pack is damaged: its compressed data is corrupt (incorrect length check)."},
        {"xz's check", "Dovrin-Test.tar.xz", made(Form::TarXz),
         [](const std::string& bytes) { return XzCheckEnd(bytes) - 1; },
         "The pack is damaged: its compressed data is corrupt (it fails its check, or cannot be "
         "unpacked)."},
        {"gzip's CRC after a header that is no header", "Dovrin-Test.tar.gz",
         [](const std::string& path) {
             // Two faults at once. In a plain tar the broken header would leave the autumn picture
             // installed; here the rest of the stream still has to be read to reach its check, and
             // the failed check decides the result and the text.
             RawTar tar;
             tar.Member(kAutumn, 6, "autumn")
                 .Member(kWinter, 6, "winter", true)
                 .Member(kSpring, 6, "spring")
                 .End();
             WriteFile(path, Gzipped(tar.Bytes()));
         },
         gzipCrc, "The pack is damaged: its compressed data is corrupt (incorrect data check)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        PackFixture fixture;
        fixture.pack = fixture.root / c.packName;
        c.make(fixture.pack);
        std::string bytes = ReadFile(fixture.pack);
        // Flipping one bit always changes the byte, whatever it held: 0x35 becomes 0x25. Only the
        // stored check is touched, so the pictures themselves would still unpack whole.
        bytes[c.damagedByte(bytes)] ^= 0x10;
        WriteFile(fixture.pack, bytes);

        const ArchivePackSummary summary = fixture.Install();

        EXPECT_EQ(summary.refusal, PackRefusal::Damaged);
        EXPECT_EQ(summary.detail, c.detail);
        EXPECT_EQ(summary.installedCount, 0u);
        // The check comes at the very end, after the pictures have been unpacked, so they must not
        // be left in the folder before it has passed.
        EXPECT_TRUE(Names(fixture.stills).empty());
    }
}

// libarchive follows at most 32 special headers (long names, pax headers) before a member.
TEST(ArchivePackDamage, ATarWithMoreSpecialHeadersThanAreFollowedIsDamaged)
{
    // 33 long name headers in a row, one more than the reader follows.
    const auto longNames = [](RawTar& tar) {
        for (int i = 0; i < 33; ++i) tar.LongName("^Long name " + std::to_string(i) + "^^^3^0");
    };
    struct Case {
        const char* description;
        bool compressed;
        // With a picture in front, the pack has given something before the fault, so it is kept
        // and the install is only incomplete. Without one, the pack as a whole is refused as
        // damaged.
        bool pictureFirst;
    };
    const Case cases[] = {
        {"at the start, plain", false, false},
        {"at the start, gzip", true, false},
        {"after a picture, gzip", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        PackFixture fixture;
        RawTar tar;
        if (c.pictureFirst) tar.Member(kAutumn, 6, "autumn");
        longNames(tar);
        tar.Member(kWinter, 6, "winter").End();
        // The gzip layer itself is intact and passes its check, so unlike a stream that fails it,
        // the picture before the fault may stay.
        WriteFile(fixture.pack, c.compressed ? Gzipped(tar.Bytes()) : tar.Bytes());

        const ArchivePackSummary summary = fixture.Install();

        EXPECT_EQ(summary.refusal, c.pictureFirst ? PackRefusal::None : PackRefusal::Damaged);
        EXPECT_FALSE(summary.complete);
        EXPECT_EQ(summary.detail, "The archive is damaged: Too many special headers");
        // The winter picture after the headers is not reached, so it is not counted as refused.
        EXPECT_EQ(summary.refusedCount, 0u);
        EXPECT_EQ(summary.installedCount, c.pictureFirst ? 1u : 0u);
        EXPECT_EQ(Names(fixture.stills).size(), c.pictureFirst ? 1u : 0u);
    }
}

// The streaming reader finds where a folder entry's data of unstated length ends only by
// unpacking all of it, in one step that neither the bound nor Cancel reaches.
TEST(ArchivePackDamage, AZipFolderEntryCarryingDataOfUnstatedLengthIsDamageAndIsNotUnpacked)
{
    PackFixture fixture;
    fixture.pack = fixture.root / "Dovrin-Test.zip";
    // The two folders differ: "pictures/" has no data and is merely refused as a member, with
    // reading going on, while "folder/" carries 8 MiB of zeros and ends the install. The spring
    // picture behind it is not reached.
    ArchiveBuilder(fixture.pack, Form::Zip)
        .Folder("pictures/")
        .File(kAutumn, "autumn")
        .ZerosOfUnstatedSize("folder/", 8 << 20)
        .File(kSpring, "spring")
        .Close();
    ArchivePackLimits limits;
    limits.maxUnpackedBytes = 1 << 20;

    const ArchivePackSummary summary = fixture.Install(limits);

    EXPECT_EQ(summary.refusal, PackRefusal::None);
    EXPECT_FALSE(summary.complete);
    EXPECT_EQ(summary.detail, "The archive is damaged: a folder in the zip carries data");
    EXPECT_EQ(summary.installed, std::vector<std::string>{kAutumn});
    EXPECT_EQ(RefusalsByName(summary),
              (std::map<std::string, MemberRefusal>{{"pictures/", MemberRefusal::NotRegularFile}}));
    EXPECT_EQ(Snapshot(fixture.stills), (std::map<std::string, std::string>{{kAutumn, "autumn"}}));
}

// A zip records what kind of file an entry is in its central directory alone; the local headers
// that a streaming reader sees carry no kind.
TEST(ArchivePackDamage, ZipEntriesThatTheCentralDirectoryCallsNoPlainFileAreRefused)
{
    PackFixture fixture;
    fixture.pack = fixture.root / "Dovrin-Test.zip";
    struct Case {
        // An empty `refusal` means that the entry is to be installed.
        std::string name;
        RawZipEntry entry;
        std::optional<MemberRefusal> refusal;
    };
    // The top digits of the octal mode give the kind of file: 0100000 is a plain file, 0120000 a
    // link, 0010000 a FIFO, 0140000 a socket. The folder is marked by the DOS attribute 0x10
    // instead, with no slash at the end of its name to give it away.
    const Case cases[] = {
        {kAutumn, {.unixMode = 0100644}, std::nullopt},
        {kWinter, {}, std::nullopt},  // made where files have no mode
        {"^Link^^^3^0", {.unixMode = 0120777}, MemberRefusal::Link},
        {"^Pipe^^^3^0", {.unixMode = 0010644}, MemberRefusal::NotRegularFile},
        {"^Character device^^^3^0", {.unixMode = 0020644}, MemberRefusal::NotRegularFile},
        {"^Block device^^^3^0", {.unixMode = 0060644}, MemberRefusal::NotRegularFile},
        {"^Socket^^^3^0", {.unixMode = 0140755}, MemberRefusal::NotRegularFile},
        {"^Folder^^^3^0", {.dosAttributes = 0x10}, MemberRefusal::NotRegularFile},
        {"^Left out of the directory^^^3^0", {.listed = false}, MemberRefusal::Damaged},
    };
    RawZip zip;
    std::map<std::string, MemberRefusal> expected;
    for (const Case& c : cases) {
        // All entries hold the path of a file outside the pictures' folder, which is what a link
        // stores as its data. An entry taken for a link would thus lead out of the folder.
        zip.Member(c.name, (fixture.outside / "target").string(), c.entry);
        if (c.refusal) expected[c.name] = *c.refusal;
    }
    WriteFile(fixture.pack, zip.Bytes());

    const ArchivePackSummary summary = fixture.Install();

    // These refusals concern single members: the reading goes on to the end and the install counts
    // as complete.
    EXPECT_TRUE(summary.complete) << summary.detail;
    EXPECT_EQ(RefusalsByName(summary), expected);
    const std::string target = Digest((fixture.outside / "target").string());
    // The two plain entries are installed with the path as their text, not with what lies at that
    // path.
    EXPECT_EQ(Snapshot(fixture.stills),
              (std::map<std::string, std::string>{{kAutumn, target}, {kWinter, target}}));

    // A link as libarchive's own writer stores it.
    PackFixture written;
    written.pack = written.root / "Dovrin-Test.zip";
    ArchiveBuilder(written.pack, Form::Zip)
        .File(kSpring, "spring")
        .Symlink("^Link^^^3^0", (written.outside / "target").string())
        .Close();
    const ArchivePackSummary linked = written.Install();
    EXPECT_EQ(RefusalsByName(linked),
              (std::map<std::string, MemberRefusal>{{"^Link^^^3^0", MemberRefusal::Link}}));
    EXPECT_EQ(Snapshot(written.stills), (std::map<std::string, std::string>{{kSpring, "spring"}}));
}

// Without the central directory a link looks like a plain file: nothing of such a zip is taken.
TEST(ArchivePackDamage, AZipCutShortBeforeItsCentralDirectoryInstallsNothing)
{
    PackFixture fixture;
    fixture.pack = fixture.root / "Dovrin-Test.zip";
    RawZip zip;
    zip.Member(kAutumn, "autumn", RawZipEntry{.unixMode = 0100644})
        .Member("^Link^^^3^0", "/etc/passwd", RawZipEntry{.unixMode = 0120777});
    // Only the local headers and data are written, so the modes given above are nowhere in the
    // file. The autumn picture is refused along with the link because nothing tells the two apart.
    WriteFile(fixture.pack, zip.MembersOnly());

    const ArchivePackSummary summary = fixture.Install();

    EXPECT_EQ(RefusalsByName(summary),
              (std::map<std::string, MemberRefusal>{{kAutumn, MemberRefusal::Damaged},
                                                    {"^Link^^^3^0", MemberRefusal::Damaged}}));
    EXPECT_TRUE(summary.installed.empty());
    EXPECT_TRUE(Snapshot(fixture.stills).empty());
}

TEST(ArchivePackDamage, AZipNameThatCannotBeReadIsRefusedAndShownAsItIsStored)
{
    PackFixture fixture;
    fixture.pack = fixture.root / "Dovrin-Test.zip";
    // In UTF-8 an e9 must be followed by two continuation bytes, and ^ is not one. The same byte
    // in a name that makes no claim to be UTF-8 can be taken as Windows-1252; here the flag 0x800
    // makes that claim and the name breaks it.
    const std::string notUtf8 = "^Caf\xe9^^^3^0";  // stored with the flag that says UTF-8
    RawZip zip;
    zip.Member(notUtf8, "cafe", RawZipEntry{.flags = 0x800}).Member(kAutumn, "autumn");
    WriteFile(fixture.pack, zip.Bytes());

    const ArchivePackSummary summary = fixture.Install();

    // The summary keeps the name's stored bytes, so the refusal is found under exactly what the
    // zip held.
    EXPECT_EQ(RefusalsByName(summary),
              (std::map<std::string, MemberRefusal>{{notUtf8, MemberRefusal::UnreadableName}}));
    EXPECT_EQ(summary.installed, std::vector<std::string>{kAutumn});
    const std::string text = ArchivePackSummaryText("Dovrin-Test.zip", summary);
    // In the text the e9 is written as c3 a9, so the message stays valid UTF-8. The leading line
    // break in the search makes sure that the name begins its own line.
    EXPECT_NE(text.find("\n^Caf\xc3\xa9^^^3^0: a name that cannot be read"), std::string::npos)
        << text;
}
