// Damaged and hostile archives: what libarchive only warns of, headers that are no headers,
// names that would break the text they appear in, compression stacked to make bombs, and
// archives that unpack without end.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>
#include <string>
#include <vector>

#include "calendar/core/packs/ArchivePackInstaller.h"
#include "tests/calendar/core/packs/InstallerTestSupport.h"

using namespace pack_test;

TEST(ArchivePackDamage, AZipMemberWithABadChecksumIsRefusedAsDamagedAndNothingOfItStays)
{
    PackFixture fixture;
    fixture.pack = fixture.root / "Dovrin-Test.zip";
    RawZip zip;
    zip.Member(kAutumn, "autumn picture data")
        .Member(kWinter, "winter picture data", true)
        .Member(kSpring, "spring picture data");
    WriteFile(fixture.pack, zip.Bytes());

    const ArchivePackSummary summary = fixture.Install();

    EXPECT_EQ(summary.refusal, PackRefusal::None);
    EXPECT_EQ(summary.installed, (std::vector<std::string>{kAutumn, kSpring})) << summary.detail;
    EXPECT_EQ(RefusalsByName(summary),
              (std::map<std::string, MemberRefusal>{{kWinter, MemberRefusal::Damaged}}));
    EXPECT_EQ(Snapshot(fixture.stills),
              (std::map<std::string, std::string>{{kAutumn, "autumn picture data"},
                                                  {kSpring, "spring picture data"}}));
}

TEST(ArchivePackDamage, ATarHeaderThatIsNoHeaderStopsTheInstallWithoutBlamingTheMembersAfterIt)
{
    PackFixture fixture;
    RawTar tar;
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
    EXPECT_EQ(summary.refusedCount, 0u);
    EXPECT_EQ(Snapshot(fixture.stills), (std::map<std::string, std::string>{{kAutumn, "autumn"}}));
}

TEST(ArchivePackDamage, NamesWithControlCharactersAreRefused)
{
    PackFixture fixture;
    const std::vector<std::string> names{
        "^Line\nFeed^^^3^0",    "^Carriage\rReturn^^^3^0", "^Tab\tbed^^^3^0",
        "^Red\x1b[31m^^^3^0",   "^Rub\x7fout^^^3^0",       "^Next\xc2\x85line^^^3^0",
        "^Bell^Info\a^^3^0",
    };
    ArchiveBuilder builder(fixture.pack, Form::TarGz);
    for (const std::string& name : names) builder.File(name, "controlled");
    builder.File("^Caf\xc3\xa9^^^3^0", "plain").File("^Caf\xe9 1252^^^3^0", "plain 1252").Close();

    const ArchivePackSummary summary = fixture.Install();

    std::map<std::string, MemberRefusal> expected;
    for (const std::string& name : names) expected[name] = MemberRefusal::ControlCharacter;
    EXPECT_EQ(RefusalsByName(summary), expected);
    EXPECT_EQ(Snapshot(fixture.stills),
              (std::map<std::string, std::string>{{"^Caf\xc3\xa9^^^3^0", "plain"},
                                                  {"^Caf\xe9 1252^^^3^0", "plain 1252"}}));
}

TEST(ArchivePackDamage, APackCompressedMoreThanOnceIsRefusedBeforeAnythingIsWritten)
{
    const std::map<Form, std::string> forms{{Form::TarGzInGz, "gzip in gzip"},
                                            {Form::TarGzInXz, "gzip in xz"},
                                            {Form::ZipInGz, "zip in gzip"}};
    for (const auto& [form, description] : forms) {
        SCOPED_TRACE(description);
        PackFixture fixture;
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
    struct Case {
        const char* description;
        const char* packName;
        Form form;
        std::function<void(ArchiveBuilder&)> members;
    };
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
    limits.maxPictureBytes = 1 << 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        PackFixture fixture;
        fixture.pack = fixture.root / c.packName;
        {
            ArchiveBuilder builder(fixture.pack, c.form);
            builder.File(kAutumn, "autumn");
            c.members(builder);
            builder.File(kSpring, "spring");
            builder.Close();
        }
        ASSERT_LT(fs::file_size(fixture.pack), limits.maxUnpackedBytes);

        const ArchivePackSummary summary = fixture.Install(limits);

        EXPECT_EQ(summary.refusal, PackRefusal::TooLarge);
        EXPECT_EQ(summary.detail,
                  "The pack unpacks to more than 1 MB, the most a pack may unpack to.");
        EXPECT_TRUE(Names(fixture.stills).empty());
    }

    PackFixture large;
    ArchiveBuilder(large.pack, Form::Tar).File(kAutumn, RandomBytes(3000, 12)).Close();
    limits.maxUnpackedBytes = 2000;
    EXPECT_EQ(large.Install(limits).refusal, PackRefusal::TooLarge) << "a pack file larger";
}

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
