/*
 * Checks how the program folder is chosen and which paths are built from it. ResolveProgramFolder
 * takes the first source that is not empty, in the order explicit folder, home variable,
 * executable's folder, and ends it in exactly one slash. ProgramFolders::Below then hangs the
 * media folders and the data file under such a root. The last test changes the environment of the
 * whole process and puts it back at its end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/base/ProgramFolder.h"

namespace {

TEST(ProgramFolder, FirstGivenSourceWinsAndEndsInASlash)
{
    struct Case {
        ProgramFolderSources sources;
        std::optional<std::string> expected;
    };
    // A relative folder is kept relative, and with all three sources empty there is no folder at
    // all.
    const Case cases[] = {
        {{"/cmd", "/home", "/exe"}, "/cmd/"},
        {{"", "/home/", "/exe"}, "/home/"},
        {{"", "", "/opt/dovrin"}, "/opt/dovrin/"},
        {{"", "", "/"}, "/"},
        {{"relative", "", "/exe"}, "relative/"},
        {{"", "", ""}, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ResolveProgramFolder(c.sources), c.expected)
            << c.sources.explicitFolder << "|" << c.sources.homeVariable << "|"
            << c.sources.executableFolder;
    }
}

TEST(ProgramFolder, MediaFoldersAndTheDataFileLieBelowIt)
{
    for (const char* root : {"/opt/dovrin", "/opt/dovrin/"}) {
        const ProgramFolders folders = ProgramFolders::Below(root);
        EXPECT_EQ(folders.program, "/opt/dovrin/");
        EXPECT_EQ(folders.stills, "/opt/dovrin/Media/Stills/");
        EXPECT_EQ(folders.newStills, "/opt/dovrin/Media/New Stills/");
        EXPECT_EQ(folders.html, "/opt/dovrin/Media/Html/");
        EXPECT_EQ(folders.packs, "/opt/dovrin/Media/Packs/");
        EXPECT_EQ(folders.text, "/opt/dovrin/Media/Text/");
        EXPECT_EQ(folders.cal, "/opt/dovrin/Media/Cal/");
        EXPECT_EQ(folders.dataFile, "/opt/dovrin/Dovrin.db");
    }
}

TEST(ProgramFolder, ThisRunReadsDovrinHomeAndTheExecutable)
{
    const char* previous = std::getenv("DOVRIN_HOME");
    // Copied before the first setenv, since changing the variable may invalidate the pointer that
    // getenv returned.
    const std::optional<std::string> saved =
        previous ? std::optional<std::string>(previous) : std::nullopt;
    ::setenv("DOVRIN_HOME", "/srv/demo", 1);
    const ProgramFolderSources sources = ProgramFolderSourcesOfThisRun("/given");
    EXPECT_EQ(sources.explicitFolder, "/given");
    EXPECT_EQ(sources.homeVariable, "/srv/demo");
    // On Linux /proc/self/exe is a link to the running program; canonical follows it to the real
    // file.
    EXPECT_EQ(sources.executableFolder,
              std::filesystem::canonical("/proc/self/exe").parent_path().string());
    ::unsetenv("DOVRIN_HOME");
    // An unset variable reads as an empty string, the form in which ResolveProgramFolder passes
    // over a source.
    EXPECT_EQ(ProgramFolderSourcesOfThisRun().homeVariable, "");
    if (saved) ::setenv("DOVRIN_HOME", saved->c_str(), 1);
}

}  // namespace
