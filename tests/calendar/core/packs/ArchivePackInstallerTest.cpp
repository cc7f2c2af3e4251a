/*
 * Packs are built on disk, installed into a fixture's Stills folder, and the returned summary is
 * compared with the files that are really there. A PackFixture supplies the pack path, the Stills
 * folder and a folder outside it; ArchiveBuilder or RawTar writes the archive, which must be
 * closed or ended in the way a test wants before Install or InstallArchivePack reads it. Tests
 * that need another answer about syncing or free space hold a scoped seam during the install, and
 * the real answer returns when that object goes. Checking both the summary and a Snapshot of the
 * folder catches an install that reports one thing and does another.
 */
#include <gtest/gtest.h>
#include <lzma.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "calendar/core/packs/ArchivePackInstaller.h"
#include "calendar/core/packs/ArchivePackWriter.h"
#include "calendar/core/packs/PackSummaryText.h"
#include "platform/base/FileSync.h"
#include "platform/base/FreeSpace.h"
#include "tests/calendar/core/packs/InstallerTestSupport.h"

using namespace pack_test;


TEST(ArchivePackInstaller, InstallsOnlyStillNamedPlainFilesIntoStillsAndNeverOverAFile)
{
    PackFixture fixture;
    const fs::path outside = fixture.outside;
    // The user's file stands there before the install, so the pack's own winter must be refused as
    // Exists and these bytes must survive.
    WriteFile(fixture.stills / kWinter, "the user's own winter");
    // An existence check that follows links sees nothing at a dangling link, and a write through
    // it would create the planted file outside Stills. The link itself has to count as a taken
    // name.
    fs::create_symlink(outside / "planted", fixture.stills / kSpring);  // dangling, aims outside
    // The order of the members matters: the first autumn takes the name, so the last one is
    // refused as Exists although the user had no such file. The entry for the top folder "./" is
    // passed over without a refusal, while "sub/" is reported.
    ArchiveBuilder(fixture.pack, Form::TarGz)
        .Folder("./")
        .File("./" + kAutumn, "autumn")
        .File("../" + kAutumn, "up")
        .File((outside / kAutumn).string(), "absolute")
        .File("sub/" + kAutumn, "in a folder")
        .Folder("sub/")
        .Symlink("^Link^^^3^0", (outside / "target").string())
        .Hardlink("^Hard^^^3^0", (outside / "target").string())
        .Symlink("^Up^^^3^0", "../outside/target")
        .Device("^Device^^^3^0")
        .File("readme.txt", "text")
        .File(".^Hidden^^^3^0", "hidden")
        .File(kWinter, "the pack's winter")
        .File(kSpring, "through the planted link")
        .File(kAutumn, "a second autumn")
        .Close();
    // Taken after the planting and before the install, so that any difference found later is the
    // install's doing.
    const auto outsideBefore = Snapshot(outside);

    const ArchivePackSummary summary = fixture.Install();

    EXPECT_EQ(summary.refusal, PackRefusal::None);
    // Refused members do not make an install incomplete: thirteen are turned away here and the
    // pack still counts as read to its end.
    EXPECT_TRUE(summary.complete) << summary.detail;
    // The member was stored as "./" plus the name, and is listed without that prefix.
    EXPECT_EQ(summary.installed, std::vector<std::string>{kAutumn});
    EXPECT_EQ(summary.installedCount, 1u);
    // The keys are the names as the archive spells them, so "../", the absolute path and "sub/"
    // stay visible in the report. Autumn stands here as well as in the installed list, once for
    // each of its two members.
    const std::map<std::string, MemberRefusal> expected{
        {"../" + kAutumn, MemberRefusal::LeavesStills},
        {(outside / kAutumn).string(), MemberRefusal::LeavesStills},
        {"sub/" + kAutumn, MemberRefusal::InFolder},
        {"sub/", MemberRefusal::NotRegularFile},
        {"^Link^^^3^0", MemberRefusal::Link},
        {"^Hard^^^3^0", MemberRefusal::Link},
        {"^Up^^^3^0", MemberRefusal::Link},
        {"^Device^^^3^0", MemberRefusal::NotRegularFile},
        {"readme.txt", MemberRefusal::NotStillName},
        {".^Hidden^^^3^0", MemberRefusal::NotStillName},
        {kWinter, MemberRefusal::Exists},
        {kSpring, MemberRefusal::Exists},
        {kAutumn, MemberRefusal::Exists},
    };
    EXPECT_EQ(RefusalsByName(summary), expected);
    // A map merges equal names, so comparing its size with the count also shows that no refusal
    // was counted twice.
    EXPECT_EQ(summary.refusedCount, expected.size());
    EXPECT_EQ(Snapshot(outside), outsideBefore);
    // Snapshot shows a link as "link:" and its target, which proves that the planted link was
    // neither replaced nor followed.
    EXPECT_EQ(Snapshot(fixture.stills),
              (std::map<std::string, std::string>{{kAutumn, "autumn"},
                                                  {kWinter, "the user's own winter"},
                                                  {kSpring, "link:" + (outside / "planted").string()}}));
}

TEST(ArchivePackInstaller, ReadsEveryFormThatPacksComeInAndReportsProgress)
{
    PackFixture fixture;
    // The sizes cover a small picture, one of 70,000 bytes that spans many tar blocks, and an
    // empty one, which has to install like the others.
    const std::map<std::string, std::string> pictures{
        {kAutumn, RandomBytes(3000, 1)}, {kWinter, RandomBytes(70000, 2)}, {kSpring, ""}};
    std::map<std::string, std::string> digests;
    for (const auto& [name, bytes] : pictures) digests[name] = Digest(bytes);
    std::vector<PackMember> members;
    for (const auto& [name, bytes] : pictures) {
        WriteFile(fixture.root.Path() / ("source" + std::to_string(members.size())), bytes);
        // The argument is built before push_back adds it, so size() still gives the number used
        // for the file written just above: source0, then source1, then source2.
        members.push_back({name, fixture.root / ("source" + std::to_string(members.size()))});
    }
    // A .tar.xz is sized by its xz index, so its members are not counted before the install.
    const std::map<std::string, std::uint64_t> countedTotal{
        {"Dovrin-A.tar.gz", pictures.size()}, {"Dovrin-B.tar.xz", 0}, {"Dovrin-C.zip", 3}};
    for (const auto& [packName, membersTotal] : countedTotal) {
        SCOPED_TRACE(packName);
        // Without this the pictures of the round before would be refused as Exists. It also makes
        // the install create the Stills folder itself.
        fs::remove_all(fixture.stills);
        const std::string pack = fixture.root / packName;
        // The form is not passed, so the ending of the pack's name has to select it. An empty
        // string means that the pack was written.
        ASSERT_EQ(WriteArchivePack(pack, members), "");
        std::vector<ArchivePackProgress> reports;
        const ArchivePackSummary summary = InstallArchivePack(
            pack, fixture.stills.string(),
            [&reports](const ArchivePackProgress& progress) { reports.push_back(progress); });
        EXPECT_TRUE(summary.complete) << summary.detail;
        EXPECT_EQ(summary.installedCount, pictures.size());
        EXPECT_EQ(Snapshot(fixture.stills), digests);
        // Fatal on purpose: the loop below takes one report for each picture, and back() after it
        // needs a list that is not empty.
        ASSERT_EQ(reports.size(), pictures.size());
        for (std::size_t i = 0; i < reports.size(); ++i) {
            EXPECT_EQ(reports[i].membersDone, i + 1);
            EXPECT_EQ(reports[i].membersTotal, membersTotal);
            EXPECT_EQ(reports[i].installed, i + 1);
            // Progress is measured against the size of the packed file, not the unpacked pictures,
            // so it works for a form whose members are not counted beforehand.
            EXPECT_EQ(reports[i].bytesTotal, fs::file_size(pack));
            EXPECT_LE(reports[i].bytesRead, reports[i].bytesTotal);
            // Two reports may show the same position, as small members can come out of one block
            // already read, but the position must not go back.
            if (i > 0) {
                EXPECT_GE(reports[i].bytesRead, reports[i - 1].bytesRead);
            }
        }
        EXPECT_GT(reports.back().bytesRead, 0u);
    }
}

// gzip reads members joined one after another (as `cat` joins them) as one stream, and leaves
// what follows the last one, as tar's padding.
TEST(ArchivePackInstaller, AGzipPackOfSeveralMembersReadsAsOneStream)
{
    PackFixture fixture;
    RawTar tar;
    tar.Member(kAutumn, 6, "autumn").Member(kWinter, 6, "winter").End();
    const std::string bytes = tar.Bytes();
    // In a tar of whole 512-byte blocks, half the length plus 100 cannot fall on a block boundary.
    // The first gzip member therefore ends in the middle of a block, and a reader that started
    // afresh at the second one would lose its place.
    const std::size_t half = bytes.size() / 2 + 100;  // inside the second member's header
    // Two complete gzip members follow each other, then 512 zero bytes that begin no further
    // member. The install must still come out complete.
    WriteFile(fixture.pack, Gzipped(bytes.substr(0, half)) + Gzipped(bytes.substr(half)) +
                                std::string(512, '\0'));

    const ArchivePackSummary summary = fixture.Install();

    EXPECT_TRUE(summary.complete) << summary.detail;
    EXPECT_EQ(Snapshot(fixture.stills),
              (std::map<std::string, std::string>{{kAutumn, "autumn"}, {kWinter, "winter"}}));
}

TEST(ArchivePackInstaller, ManyTinyMembersInstallWithBoundedListsAndAMemberLimitRefusesThePack)
{
    PackFixture fixture;
    // Getting ten thousand files onto the disk takes seconds, and is another test's matter.
    const ScopedSeam<FileSyncSeam> noSync([](int) { return true; });
    constexpr int kMembers = 10'000;
    {
        ArchiveBuilder builder(fixture.pack, Form::TarGz);
        for (int i = 0; i < kMembers; ++i) builder.File("^Tiny " + std::to_string(i) + "^^^3^0", "x");
        builder.Close();
    }
    ArchivePackLimits fewMembers;
    // With 9,999 allowed and 10,000 in the pack, the last member alone breaks the limit. A .tar.gz
    // is counted before the first write, so not one picture may be left behind.
    fewMembers.maxMembers = kMembers - 1;
    const ArchivePackSummary refused = fixture.Install(fewMembers);
    EXPECT_EQ(refused.refusal, PackRefusal::TooManyMembers);
    EXPECT_EQ(refused.installedCount, 0u);
    EXPECT_TRUE(Names(fixture.stills).empty());

    // The peak can rise but not fall, so only growth beyond this point is measured. The bound
    // below is 16 MiB, as the values are in KB.
    const long peakBefore = PeakResidentKb();
    const ArchivePackSummary summary = fixture.Install();
    EXPECT_LT(PeakResidentKb() - peakBefore, 16 * 1024);
    EXPECT_TRUE(summary.complete) << summary.detail;
    EXPECT_EQ(summary.installedCount, static_cast<std::uint64_t>(kMembers));
    // The list of names is cut off at kMaxListedMembers while the count goes on to 10,000, so a
    // total has to come from installedCount and not from the length of the list.
    EXPECT_EQ(summary.installed.size(), kMaxListedMembers);
    EXPECT_EQ(Names(fixture.stills).size(), static_cast<std::size_t>(kMembers));
}

TEST(ArchivePackInstaller, AMemberClaimingATerabyteIsRefusedAndNothingLargeIsWritten)
{
    PackFixture fixture;
    RawTar tar;
    // RawTar takes the claimed size apart from the bytes. The second header promises 2^40 bytes,
    // 100 follow, and no end marker is written, so the reader runs out of file while passing over
    // the member.
    tar.Member(kAutumn, 6, "autumn").Member(kWinter, std::uint64_t{1} << 40, std::string(100, 'w'));
    WriteFile(fixture.pack, tar.Bytes());

    const ArchivePackSummary summary = fixture.Install();

    EXPECT_EQ(summary.refusal, PackRefusal::None);
    EXPECT_EQ(summary.installed, std::vector<std::string>{kAutumn});
    // Two things are reported about one member: its claimed size refuses it before anything is
    // written, and the early end of the file makes the install incomplete. The picture before it
    // stays, and the pack as a whole is not refused.
    EXPECT_EQ(RefusalsByName(summary),
              (std::map<std::string, MemberRefusal>{{kWinter, MemberRefusal::TooLarge}}));
    EXPECT_FALSE(summary.complete);
    EXPECT_NE(summary.detail.find("damaged"), std::string::npos) << summary.detail;
    EXPECT_EQ(Snapshot(fixture.stills), (std::map<std::string, std::string>{{kAutumn, "autumn"}}));
}

TEST(ArchivePackInstaller, ATruncatedArchiveInstallsTheMembersBeforeTheDamageAndSaysSo)
{
    PackFixture fixture;
    // Random bytes hardly compress, so positions in the packed file follow the picture sizes: the
    // first two end near 80,000 and the third would end near 380,000.
    const std::string first = RandomBytes(40000, 3), second = RandomBytes(40000, 4);
    ArchiveBuilder(fixture.pack, Form::TarGz)
        .File(kAutumn, first)
        .File(kWinter, second)
        .File(kSpring, RandomBytes(300000, 5))
        .Close();
    // Well inside the third member: the gzip reader loses up to 64 KB before the damage.
    fs::resize_file(fixture.pack, 250000);

    const ArchivePackSummary summary = fixture.Install();

    EXPECT_EQ(summary.refusal, PackRefusal::None);
    EXPECT_FALSE(summary.complete);
    EXPECT_NE(summary.detail.find("damaged"), std::string::npos) << summary.detail;
    EXPECT_EQ(summary.installed, (std::vector<std::string>{kAutumn, kWinter}));
    // The picture being written when the data ran out is reported as Damaged, and the snapshot
    // below shows that no part of it stays in Stills.
    EXPECT_EQ(RefusalsByName(summary),
              (std::map<std::string, MemberRefusal>{{kSpring, MemberRefusal::Damaged}}));
    EXPECT_EQ(Snapshot(fixture.stills),
              (std::map<std::string, std::string>{{kAutumn, Digest(first)}, {kWinter, Digest(second)}}));
}

TEST(ArchivePackInstaller, AZipBombStopsAtThePictureLimitWithBoundedMemory)
{
    PackFixture fixture;
    fixture.pack = fixture.root / "Dovrin-Bomb.zip";
    // This is 50,331,648 bytes of zeros. The check after the build wants the pack below a
    // hundredth of that, about 503,000 bytes, or it would not be a bomb.
    constexpr std::size_t kExpanded = 48 << 20;
    // With no size stated, the limit cannot be checked beforehand and has to stop the picture
    // while it unpacks. The bomb comes first, so installing autumn proves that reading goes on
    // after the refusal.
    ArchiveBuilder(fixture.pack, Form::Zip)
        .ZerosOfUnstatedSize(kWinter, kExpanded)
        .File(kAutumn, "autumn")
        .Close();
    ASSERT_LT(fs::file_size(fixture.pack), kExpanded / 100);
    ArchivePackLimits limits;
    limits.maxPictureBytes = 1 << 20;

    const long peakBefore = PeakResidentKb();
    const ArchivePackSummary summary = fixture.Install(limits);
    // The bound of 16 MiB is a third of the unpacked size, so an install that held the whole
    // picture in memory would fail here.
    EXPECT_LT(PeakResidentKb() - peakBefore, 16 * 1024);

    EXPECT_TRUE(summary.complete) << summary.detail;
    EXPECT_EQ(summary.installed, std::vector<std::string>{kAutumn});
    EXPECT_EQ(RefusalsByName(summary),
              (std::map<std::string, MemberRefusal>{{kWinter, MemberRefusal::TooLarge}}));
    EXPECT_EQ(Snapshot(fixture.stills), (std::map<std::string, std::string>{{kAutumn, "autumn"}}));
}

TEST(ArchivePackInstaller, APackTooLargeForTheLimitOrTheFreeSpaceIsRefusedBeforeAnythingIsWritten)
{
    // The two forms learn the unpacked size in different ways, by a first pass or from the index,
    // and both must refuse before they write.
    for (const Form form : {Form::TarGz, Form::TarXz}) {
        SCOPED_TRACE(form == Form::TarGz ? "counted (.tar.gz)" : "sized by its xz index (.tar.xz)");
        PackFixture fixture;
        fs::remove_all(fixture.stills);  // not even the folder is made
        // Each picture is below the limit of 1,048,576 bytes, but together they hold 1,200,000, so
        // it is the sum that is refused. Random bytes keep the packed size close to that as well.
        ArchiveBuilder(fixture.pack, form)
            .File(kAutumn, RandomBytes(600000, 6))
            .File(kWinter, RandomBytes(600000, 7))
            .Close();

        ArchivePackLimits small;
        small.maxPackBytes = 1 << 20;
        ArchivePackSummary summary = fixture.Install(small);
        EXPECT_EQ(summary.refusal, PackRefusal::TooLarge);
        EXPECT_FALSE(summary.detail.empty());
        EXPECT_FALSE(fs::exists(fixture.stills));

        // Declared before the seam because the seam's function keeps a reference to it, and read
        // after the seam is gone.
        std::vector<std::string> asked;
        {
            // The inner scope ends the seam before the last install of the round, which must get
            // the real disk's answer.
            ScopedSeam<FileSystemRoomSeam> nearlyFull(
                // Room for the pack but not for the reserve kept free besides it, where a folder
                // is there to ask (the Stills folder is still to be made).
                [&asked](const std::string& folder) -> std::optional<FileSystemRoom> {
                    asked.push_back(folder);
                    if (!fs::is_directory(folder)) return std::nullopt;
                    // Of 33 MiB free, 32 MiB are the reserve. The 1 MiB left is less than the
                    // 1,200,000 bytes of pictures. The empty last value sets no bound on inodes.
                    return FileSystemRoom{33u << 20, 4096, std::nullopt};
                });
            summary = fixture.Install();
        }
        EXPECT_EQ(summary.refusal, PackRefusal::NoSpace);
        EXPECT_FALSE(fs::exists(fixture.stills));
        ASSERT_FALSE(asked.empty());
        // There is no Stills folder to ask about, so the question has to move up to a folder that
        // exists, here the fixture's root.
        EXPECT_TRUE(fs::equivalent(asked.back(), fixture.root.Path()));

        // The same pack now goes in, which shows that the two refusals came from the limits and
        // left nothing in the way.
        summary = fixture.Install();
        EXPECT_EQ(summary.refusal, PackRefusal::None);
        EXPECT_EQ(summary.installedCount, 2u);
    }
}

namespace {

// Rewrites the uncompressed size that the only index record of a one-stream, one-block .xz file
// declares, keeping its encoded length, and seals the index with its new checksum.
void DeclareXzSize(const std::string& path, std::uint64_t declared)
{
    std::string bytes = ReadFile(path);
    // An .xz file ends with a 12-byte footer whose last two bytes are "YZ". A failed assertion
    // here leaves this helper before WriteFile, so the pack stays as it was.
    ASSERT_EQ(bytes.substr(bytes.size() - 2), "YZ");
    const auto byteAt = [&bytes](std::size_t i) { return static_cast<std::uint8_t>(bytes[i]); };
    std::uint32_t backward = 0;
    // The four bytes before the footer's flags and magic hold the size of the index, lowest byte
    // first, so the loop runs from the last one down.
    for (int i = 3; i >= 0; --i) backward = (backward << 8) | byteAt(bytes.size() - 8 + i);
    // The footer stores the size in units of four bytes, less one: a stored 2 means (2 + 1) * 4 =
    // 12 bytes. The index ends where the footer begins.
    const std::size_t indexSize = (std::size_t{backward} + 1) * 4;
    const std::size_t index = bytes.size() - 12 - indexSize;
    // A zero byte marks the start of an index, and the number of records follows it. One record is
    // required, as just one size gets rewritten.
    ASSERT_EQ(byteAt(index), 0u);
    ASSERT_EQ(byteAt(index + 1), 1u) << "one record";
    std::size_t at = index + 2;
    while (byteAt(at) & 0x80) ++at;  // the record's unpadded size
    // The numbers are stored seven bits to a byte, lowest first, with the high bit set while more
    // follow. The loop above stops on the last byte of the first number, so one step more reaches
    // the uncompressed size.
    const std::size_t sizeField = ++at;
    while (byteAt(at) & 0x80) ++at;
    const std::size_t fieldBytes = at + 1 - sizeField;
    for (std::size_t i = 0; i < fieldBytes; ++i) {
        const bool more = i + 1 < fieldBytes;
        // Keeping the old number of bytes keeps the index size and the footer valid. In three
        // bytes, 150,000 becomes F0 93 09: 112 and 19 with the high bit set, then 9.
        bytes[sizeField + i] = static_cast<char>(((declared >> (7 * i)) & 0x7F) | (more ? 0x80 : 0));
    }
    // Bits left over after the last byte would be lost. Three bytes hold values up to 2,097,151.
    ASSERT_EQ(declared >> (7 * fieldBytes), 0u) << "the new size needs more bytes";
    // The checksum covers the index without its own last four bytes, where the new value goes,
    // lowest byte first. A stale one would make the reader call the pack damaged and hide what the
    // test is after.
    const std::uint32_t crc = lzma_crc32(
        reinterpret_cast<const std::uint8_t*>(bytes.data()) + index, indexSize - 4, 0);
    for (int i = 0; i < 4; ++i) bytes[index + indexSize - 4 + i] = static_cast<char>(crc >> (8 * i));
    WriteFile(path, bytes);
}

}  // namespace

// The size an xz index declares is the pack's own word: the install writes no more than it.
TEST(ArchivePackInstaller, AnXzPackWritesNoMoreThanItsIndexDeclares)
{
    PackFixture fixture;
    fixture.pack = fixture.root / "Dovrin-Test.tar.xz";
    const std::string first = RandomBytes(100000, 8), second = RandomBytes(100000, 9);
    ArchiveBuilder(fixture.pack, Form::TarXz).File(kAutumn, first).File(kWinter, second).Close();
    // The first picture with its tar header and padding takes 100,864 bytes and fits within
    // 150,000. The second would bring the total to 201,728, so the install has to stop inside it
    // and keep the first.
    DeclareXzSize(fixture.pack, 150000);

    const ArchivePackSummary summary = fixture.Install();

    EXPECT_EQ(summary.refusal, PackRefusal::None);
    EXPECT_FALSE(summary.complete);
    EXPECT_NE(summary.detail.find("more than it showed"), std::string::npos) << summary.detail;
    EXPECT_EQ(summary.installed, std::vector<std::string>{kAutumn});
    EXPECT_EQ(Snapshot(fixture.stills), (std::map<std::string, std::string>{{kAutumn, Digest(first)}}));

    PackFixture tiny;
    tiny.pack = tiny.root / "Dovrin-Tiny.tar.xz";
    {
        ArchiveBuilder builder(tiny.pack, Form::TarXz);
        for (int i = 0; i < 100; ++i) builder.File("^Tiny " + std::to_string(i) + "^^^3^0", "x");
        builder.Close();
    }
    // Not counted first: the pictures wait under hidden names until the last entry is read, so
    // a pack with too many entries leaves nothing behind.
    ArchivePackLimits fewMembers;
    // The hundredth entry breaks the limit when 99 have been let through, so their hidden files
    // have to be removed again.
    fewMembers.maxMembers = 99;
    EXPECT_EQ(tiny.Install(fewMembers).refusal, PackRefusal::TooManyMembers);
    EXPECT_TRUE(Names(tiny.stills).empty());
    std::size_t visibleWhileReading = 0;
    const ArchivePackSummary all = InstallArchivePack(
        tiny.pack, tiny.stills.string(), [&](const ArchivePackProgress&) {
            // Names lists hidden entries too, so those with a leading dot are left out. Any other
            // name seen during a report would be a picture put in place before the pack was read
            // to its end.
            for (const std::string& name : Names(tiny.stills))
                visibleWhileReading += name.starts_with('.') ? 0 : 1;
        });
    EXPECT_EQ(visibleWhileReading, 0u);
    EXPECT_EQ(all.installedCount, 100u);
    EXPECT_EQ(Names(tiny.stills).size(), 100u);
}

TEST(ArchivePackInstaller, AFileThatIsNoArchiveIsRefusedAsUnreadable)
{
    PackFixture fixture;
    WriteFile(fixture.pack, "#!/bin/sh\necho this is a program\n");
    // A file of another kind and a path with no file give the same refusal, both with a text to
    // show.
    for (const std::string& pack : {fixture.pack, fixture.root / "missing.zip"}) {
        const ArchivePackSummary summary = InstallArchivePack(pack, fixture.stills.string());
        EXPECT_EQ(summary.refusal, PackRefusal::Unreadable) << pack;
        EXPECT_FALSE(summary.detail.empty());
        EXPECT_FALSE(summary.complete);
    }
    EXPECT_TRUE(Names(fixture.stills).empty());
}

TEST(ArchivePackInstaller, APackWithoutPicturesSaysSo)
{
    struct Case {
        const char* description;
        // Adds the entries to an open builder; the loop below closes it, so a case must not do so
        // itself.
        std::function<void(ArchiveBuilder&)> entries;
    };
    const Case cases[] = {
        {"no entries", [](ArchiveBuilder&) {}},
        {"only its top folder", [](ArchiveBuilder& pack) { pack.Folder("./"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        PackFixture fixture;
        {
            ArchiveBuilder builder(fixture.pack, Form::TarGz);
            c.entries(builder);
            builder.Close();
        }

        const ArchivePackSummary summary = fixture.Install();

        // A top folder by itself counts neither as a picture nor as a refused member, so both
        // packs end in the same refusal and the same text.
        EXPECT_EQ(summary.refusal, PackRefusal::NoPictures);
        EXPECT_EQ(ArchivePackSummaryText("Dovrin-Test.tar.gz", summary),
                  "The image pack \"Dovrin-Test.tar.gz\" was not installed.\n\nThe pack holds no "
                  "pictures.");
        EXPECT_TRUE(Names(fixture.stills).empty());
    }
}
