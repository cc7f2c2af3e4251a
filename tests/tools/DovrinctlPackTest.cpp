/*
 * Runs the dovrinctl program as a child process and checks its pack and install-pack commands from
 * outside: exit status, output text and the files left on disk. RunCtl spawns the program with its
 * output sent to files, and the tests read those files back once the child has ended. The first
 * three tests make packs and, in one of them, install the result through the library to prove the
 * round trip. The later ones build archives with helper builders, install them into a temporary
 * program folder and compare its stills with the expected map of names to bytes.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>
#include <sys/wait.h>

#include <sys/stat.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "calendar/core/media/StillName.h"
#include "calendar/core/packs/ArchivePackInstaller.h"
#include "tests/calendar/core/packs/PackTestSupport.h"

using namespace pack_test;

namespace {

// dovrinctl's exit status, its standard error and output going to the files given, with nothing
// to read on its standard input; in this process's environment, or in `environment` alone.
int RunCtl(const std::vector<std::string>& arguments, const std::string& errorFile,
           const std::string& outputFile = "/dev/null",
           const std::optional<std::vector<std::string>>& environment = std::nullopt)
{
    // These actions are carried out in the child before the program starts, so the test process
    // keeps its own descriptors 0, 1 and 2.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    // The first argument is the program's own path, as a program expects. The list must be
    // complete before the pointers below are taken, as a later insertion could move the strings.
    std::vector<std::string> all{DOVRINCTL};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& argument : all) argv.push_back(argument.data());
    argv.push_back(nullptr);
    // The copy gives strings that can be written to, as the pointer type of envp asks, and keeps
    // them alive until the spawn has read them.
    std::vector<std::string> variables = environment.value_or(std::vector<std::string>());
    // An environment that is given but empty yields just the closing null, so the child starts
    // with no variables at all. That differs from no environment given, where the child gets this
    // process's own.
    std::vector<char*> envp;
    for (std::string& variable : variables) envp.push_back(variable.data());
    envp.push_back(nullptr);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, DOVRINCTL, &actions, nullptr, argv.data(),
                                    environment ? envp.data() : environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns an error number instead of setting errno. The -1 returned here cannot be
    // mistaken for an exit status, which lies between 0 and 255.
    if (spawned != 0) return -1;
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child ended by a signal has no exit status, so it too gives -1 and fails a test that
    // expects 0, 1 or 2.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(DovrinctlPack, PacksStillFilesThatTheCalendarInstallsAsTheyWere)
{
    TempFolder folder("ctl-pack");
    // One name has no extension and no dates, the other has a leading part, a day, a lock and an
    // extension. Both must come back unchanged, so the same map supplies the files and the
    // expected result.
    const std::map<std::string, std::string> stills{{"^Autumn^Leaves^^3^0", "autumn"},
                                                    {"x^Winter^^^2951868800^1.jpg", "winter"}};
    fs::create_directories(folder.Path() / "mine");
    std::vector<std::string> arguments{"pack", folder / "Dovrin-Mine.tar.xz"};
    for (const auto& [name, bytes] : stills) {
        WriteFile(folder.Path() / "mine" / name, bytes);
        arguments.push_back((folder.Path() / "mine" / name).string());
    }
    // Without the archive the install below would prove nothing, so the test stops here and shows
    // what dovrinctl wrote to its standard error.
    ASSERT_EQ(RunCtl(arguments, folder / "err"), 0) << ReadFile(folder.Path() / "err");

    const ArchivePackSummary summary =
        InstallArchivePack(folder / "Dovrin-Mine.tar.xz", folder / "Stills");
    EXPECT_TRUE(summary.complete) << summary.detail;
    EXPECT_EQ(Snapshot(folder.Path() / "Stills"), stills);
}

TEST(DovrinctlPack, RefusesNamesThatAreNoStillNamesAndPacksTheCalendarWouldNotTake)
{
    TempFolder folder("ctl-pack-bad");
    WriteFile(folder.Path() / "^Good^^^3^0", "good");
    WriteFile(folder.Path() / "holiday.jpg", "not named");
    const std::string good = folder / "^Good^^^3^0";
    // Each entry is a pack path followed by its stills, with one thing wrong: a picture whose name
    // is no still name, a lower-case prefix, an ending that is no archive's, a still that does not
    // exist, and no stills at all. In the first the good still comes before the bad one, so a
    // fault found late must still leave no pack.
    const std::vector<std::vector<std::string>> refused{
        {folder / "Dovrin-Bad.zip", good, folder / "holiday.jpg"},
        {folder / "dovrin-lower.zip", good},
        {folder / "Dovrin-NoArchive.run", good},
        {folder / "Dovrin-Missing.zip", folder / "^Gone^^^3^0"},
        {folder / "Dovrin-Alone.zip"},
    };
    for (const auto& arguments : refused) {
        std::vector<std::string> command{"pack"};
        command.insert(command.end(), arguments.begin(), arguments.end());
        EXPECT_EQ(RunCtl(command, folder / "err"), 2) << arguments.front();
        EXPECT_FALSE(ReadFile(folder.Path() / "err").empty());
        // The first argument is the pack path, so this checks that a refusal leaves no partly
        // written archive behind.
        EXPECT_FALSE(fs::exists(arguments.front()));
    }
}

// Bing's pictures are for the desktop background only; a still from elsewhere that merely
// mentions Bing in its link still goes into a pack.
TEST(DovrinctlPack, RefusesAStillThatLinksToBingAndNamesIt)
{
    TempFolder folder("ctl-pack-bing");
    // The link becomes part of a file name, where a slash cannot stand, so the name has to be made
    // by the encoder and not by joining strings.
    const auto still = [](const std::string& title, const std::string& link) {
        return EncodeStillName({title, "", link, AllocationKind::Month, {}, {}, false});
    };
    // The host is commons.wikimedia.org and bing.com stands just in the path, so a search for the
    // text anywhere in the link would wrongly refuse this still.
    const std::string commons = still("Lake", "https://commons.wikimedia.org/wiki/File:bing.com.jpg");
    // The same site in three spellings: with a subdomain, in capitals with the closing dot of a
    // full host name, and with another subdomain and a port. Comparing the host with "bing.com" as
    // plain text would miss all three.
    const std::vector<std::string> bingLinks{"https://www.bing.com/search?q=Lake",
                                             "http://BING.COM./x", "https://cn.bing.com:443/q"};
    WriteFile(folder.Path() / commons, "commons");
    for (const std::string& link : bingLinks) {
        const std::string bing = still("Bay", link);
        WriteFile(folder.Path() / bing, "bing");
        EXPECT_EQ(RunCtl({"pack", folder / "Dovrin-Mix.zip", folder / commons, folder / bing},
                         folder / "err"),
                  2)
            << link;
        // The search heeds case, and none of the links holds "Bing" spelt so. A message that
        // merely repeated the link would therefore not pass.
        EXPECT_NE(ReadFile(folder.Path() / "err").find("Bing"), std::string::npos);
        EXPECT_FALSE(fs::exists(folder.Path() / "Dovrin-Mix.zip"));
        fs::remove(folder.Path() / bing);
    }
    // This host ends in the letters "bing.com" with no dot before them, so it is another site. A
    // check of the ending alone would refuse it.
    const std::string notBing = still("Cove", "https://notbing.com/cove");
    WriteFile(folder.Path() / notBing, "cove");
    // The pack path is the one refused in the loop, and the commons still is the same too, which
    // shows that the Bing link was the cause of the refusals.
    EXPECT_EQ(RunCtl({"pack", folder / "Dovrin-Mix.zip", folder / commons, folder / notBing},
                     folder / "err"),
              0)
        << ReadFile(folder.Path() / "err");
}

namespace {

// The names sort as Autumn, Spring, Winter, which is the order the list of installed names is
// expected in further down.
const std::string kAutumn = "^Autumn^^^3^0", kWinter = "^Winter^^^3^0", kSpring = "^Spring^^^3^0";

}  // namespace

// A program folder with one picture of its own; each pack installed into a fresh copy of it.
TEST(DovrinctlInstallPack, InstallsAnArchivePackAsTheCalendarDoesAndTellsHowItWentByItsStatus)
{
    // The status is 0 when the whole pack went in, 1 when something was installed but not
    // everything, and 2 when nothing was. The output is compared to the letter, and the stills are
    // the entire folder afterwards, including the picture that was there before.
    struct Case {
        const char* packName;
        std::function<void(const std::string& pack)> make;
        int status;
        std::string output;
        std::map<std::string, std::string> stills;
    };
    const std::map<std::string, std::string> own{{kWinter, "mine"}};
    const Case cases[] = {
        {"Dovrin-New.tar.gz",
         [](const std::string& pack) {
             ArchiveBuilder(pack, Form::TarGz)
                 .File(kAutumn, "autumn")
                 .File(kSpring, "spring")
                 .Close();
         },
         0, "2 of the 2 pictures in the image pack \"Dovrin-New.tar.gz\" were installed.\n",
         {{kAutumn, "autumn"}, {kSpring, "spring"}, {kWinter, "mine"}}},
        {"Dovrin-Some.zip",
         [](const std::string& pack) {
             // Winter is in the folder already, so just one of the two goes in. The expected map
             // keeps "mine", as a picture of the pack must not overwrite the user's own.
             ArchiveBuilder(pack, Form::Zip)
                 .File(kAutumn, "autumn")
                 .File(kWinter, "theirs")
                 .Close();
         },
         1,
         "1 of the 2 pictures in the image pack \"Dovrin-Some.zip\" were installed.\n\nNot "
         "installed:\n\"Winter\": a picture of this name is there already\n",
         {{kAutumn, "autumn"}, {kWinter, "mine"}}},
        {"Dovrin-Damaged.tar.gz",
         [](const std::string& pack) {
             // Autumn is read whole before the damage is met, and it stays installed. Spring is
             // not counted, so the text says 1 of 1, yet the status is 1 and not 0 because the
             // archive could not be read to its end.
             RawTar tar;
             tar.Member(kAutumn, 6, "autumn").Member(kSpring, 6, "spring", true).End();
             WriteFile(pack, tar.Bytes());
         },
         1,
         "1 of the 1 pictures in the image pack \"Dovrin-Damaged.tar.gz\" were installed.\n\nThe "
         "archive is damaged: Damaged tar archive\n",
         {{kAutumn, "autumn"}, {kWinter, "mine"}}},
        {"Dovrin-Old.tar.xz",
         [](const std::string& pack) {
             // The one picture in this pack is there already, so nothing new is installed: status
             // 2, with the folder unchanged.
             ArchiveBuilder(pack, Form::TarXz).File(kWinter, "theirs").Close();
         },
         2,
         "The pictures of the image pack \"Dovrin-Old.tar.xz\" are in the collection already: "
         "nothing new was installed.\n",
         own},
        {"Dovrin-Twice.tar.gz",
         [](const std::string& pack) {
             // The archive is compressed with gzip twice over. It is refused as a whole, so Autumn
             // does not appear in the folder even though it is in the pack.
             ArchiveBuilder(pack, Form::TarGzInGz).File(kAutumn, "autumn").Close();
         },
         2,
         "The image pack \"Dovrin-Twice.tar.gz\" was not installed.\n\nThe pack is compressed "
         "more than once (gzip inside xz, say), which no image pack needs.\n",
         own},
    };
    // The folder is made anew for each case, since a picture left by an earlier pack would count
    // as there already in the next one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.packName);
        TempFolder home("ctl-install-pack");
        fs::create_directories(home.Path() / "Media" / "Stills");
        WriteFile(home.Path() / "Media" / "Stills" / kWinter, "mine");
        const std::string pack = home / c.packName;
        c.make(pack);

        // How the install went is told on standard output, even when nothing was installed, so
        // standard error must stay empty in all five cases.
        EXPECT_EQ(RunCtl({"install-pack", pack, "--home", home.Path().string()}, home / "err",
                         home / "out"),
                  c.status)
            << ReadFile(home.Path() / "err");
        EXPECT_EQ(ReadFile(home.Path() / "out"), c.output);
        EXPECT_EQ(ReadFile(home.Path() / "err"), "");
        EXPECT_EQ(Snapshot(home.Path() / "Media" / "Stills"), c.stills);
    }
}

TEST(DovrinctlInstallPack, RefusesProgramPacksWithoutRunningThemAndNamesWithoutThePrefix)
{
    TempFolder home("ctl-install-refused");
    fs::create_directories(home.Path() / "Media" / "Stills");
    // The script creates this file if it is ever run, so its absence at the end proves that the
    // program pack was not started.
    const fs::path marker = home.Path() / "ran";
    const fs::path program = home.Path() / "Dovrin-Program.run";
    WriteFile(program, "#!/bin/sh\ntouch '" + marker.string() + "'\n");
    // The script is made executable so that a refusal cannot be put down to missing permission: it
    // would run if dovrinctl tried.
    fs::permissions(program, fs::perms::owner_all);
    // The archive itself is well formed and holds a proper still, which leaves the lower-case name
    // as the one reason to refuse it.
    ArchiveBuilder(home / "dovrin-lower.tar.gz", Form::TarGz).File(kAutumn, "autumn").Close();
    const std::string lower = home / "dovrin-lower.tar.gz";
    const std::pair<std::vector<std::string>, std::string> refused[] = {
        {{"install-pack", program.string()},
         "dovrinctl: a program pack is never run from here; install it from the calendar's "
         "Options window: " + program.string() + "\n"},
        {{"install-pack", lower},
         "dovrinctl: not a Dovrin image file (the name must begin with 'Dovrin'): " + lower +
             "\n"},
        {{"install-pack"}, "dovrinctl: install-pack needs exactly one PACK\n"},
        {{"install-pack", lower, lower}, "dovrinctl: install-pack needs exactly one PACK\n"},
    };
    // The pair is taken by copy because the folder option is added to its arguments below, and the
    // table is const.
    for (auto [arguments, error] : refused) {
        SCOPED_TRACE(error);
        // The option and its folder must not be counted as a PACK: the cases with none and with
        // two are still told that exactly one is needed.
        arguments.insert(arguments.end(), {"--home", home.Path().string()});
        // These refusals come on standard error with nothing on standard output, the reverse of
        // the reports on a pack that was opened.
        EXPECT_EQ(RunCtl(arguments, home / "err", home / "out"), 2);
        EXPECT_EQ(ReadFile(home.Path() / "err"), error);
        EXPECT_EQ(ReadFile(home.Path() / "out"), "");
    }
    EXPECT_FALSE(fs::exists(marker));
    EXPECT_TRUE(Names(home.Path() / "Media" / "Stills").empty());
}

// Zip makers store a name as UTF-8 with a flag that says so, and libarchive turns it into the
// locale's character set: that must be UTF-8, as in the calendar, whatever the environment says.
TEST(DovrinctlInstallPack, InstallsZipNamesStoredAsUtf8InAnyLocale)
{
    const std::string cafe = "^Caf\xc3\xa9^^^3^0";
    // A plain C locale, no variables at all, and a UTF-8 locale. The middle entry is an empty
    // list, which RunCtl passes on as an empty environment.
    const std::vector<std::vector<std::string>> environments{{"LC_ALL=C"}, {}, {"LANG=C.UTF-8"}};
    for (const auto& environment : environments) {
        SCOPED_TRACE(environment.empty() ? "no locale set" : environment.front());
        TempFolder home("ctl-install-utf8");
        fs::create_directories(home.Path() / "Media" / "Stills");
        RawZip zip;
        // 0x800 is bit 11 of a zip entry's flags, which marks the name as UTF-8.
        zip.Member(cafe, "cafe", RawZipEntry{.flags = 0x800});
        WriteFile(home.Path() / "Dovrin-Utf8.zip", zip.Bytes());

        EXPECT_EQ(RunCtl({"install-pack", home / "Dovrin-Utf8.zip", "--home", home.Path().string()},
                         home / "err", home / "out", environment),
                  0)
            << ReadFile(home.Path() / "out") << ReadFile(home.Path() / "err");
        // The name must arrive with the same two bytes, C3 A9, for its accented letter.
        EXPECT_EQ(Snapshot(home.Path() / "Media" / "Stills"),
                  (std::map<std::string, std::string>{{cafe, "cafe"}}));
    }
}

// Root installing into a user's program folder makes nothing that the user cannot remove.
TEST(DovrinctlInstallPack, RunByRootItGivesWhatItMakesToTheOwnerOfTheProgramFolder)
{
    if (::geteuid() != 0) GTEST_SKIP() << "only root can give files away";
    TempFolder home("ctl-install-owner");
    // The Stills folder is left out on purpose of the setup, so that the install has to make it
    // and its owner can be checked as well.
    fs::create_directories(home.Path() / "Media");
    // The program folder alone changes hands, while Media stays root's. The user and group numbers
    // differ, so mixing them up would show.
    ASSERT_EQ(::chown(home.Path().c_str(), 4242, 4343), 0);
    ArchiveBuilder(home / "Dovrin-Root.tar.gz", Form::TarGz)
        .File(kAutumn, "autumn")
        .File(kSpring, "spring")
        .Close();

    EXPECT_EQ(RunCtl({"install-pack", home / "Dovrin-Root.tar.gz", "--home", home.Path().string()},
                     home / "err"),
              0)
        << ReadFile(home.Path() / "err");

    const fs::path stills = home.Path() / "Media" / "Stills";
    EXPECT_EQ(Names(stills), (std::vector<std::string>{kAutumn, kSpring}));
    // The new folder is checked along with the pictures in it, since a folder owned by root would
    // keep the user from removing what it holds.
    std::vector<fs::path> made{stills};
    for (const std::string& name : Names(stills)) made.push_back(stills / name);
    for (const fs::path& path : made) {
        struct stat info {};
        // lstat looks at the entry itself, so a link would be judged by its own owner and not by
        // that of its target.
        ASSERT_EQ(::lstat(path.c_str(), &info), 0) << path;
        EXPECT_EQ(info.st_uid, 4242u) << path;
        EXPECT_EQ(info.st_gid, 4343u) << path;
    }
}
