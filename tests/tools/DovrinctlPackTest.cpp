#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>
#include <sys/wait.h>

#include <map>
#include <string>
#include <vector>

#include "calendar/core/packs/ArchivePackInstaller.h"
#include "tests/calendar/core/packs/PackTestSupport.h"

using namespace pack_test;

namespace {

// dovrinctl's exit status, its standard error going to the file given.
int RunCtl(const std::vector<std::string>& arguments, const std::string& errorFile)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    std::vector<std::string> all{DOVRINCTL};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& argument : all) argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, DOVRINCTL, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(DovrinctlPack, PacksStillFilesThatTheCalendarInstallsAsTheyWere)
{
    TempFolder folder("ctl-pack");
    const std::map<std::string, std::string> stills{{"^Autumn^Leaves^^3^0", "autumn"},
                                                    {"x^Winter^^^2951868800^1.jpg", "winter"}};
    fs::create_directories(folder.Path() / "mine");
    std::vector<std::string> arguments{"pack", folder / "Dovrin-Mine.tar.xz"};
    for (const auto& [name, bytes] : stills) {
        WriteFile(folder.Path() / "mine" / name, bytes);
        arguments.push_back((folder.Path() / "mine" / name).string());
    }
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
        EXPECT_FALSE(fs::exists(arguments.front()));
    }
}
