/*
 * Pins down where the program keeps its files: which folder the given sources lead to, which paths
 * lie below it, and how a user's data folder is filled at the first start. The rules are checked
 * as tables of strings with their expected results. ScopedVariables serves the checks that read
 * the real environment, and has to be alive while the functions under test run. FirstStart lays
 * out installed defaults in a temporary folder and hands PrepareProgramFolder a result it builds
 * itself, so those tests depend neither on HOME nor on the rules for finding the folder.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/ProgramFolder.h"
#include "platform/base/UserFolders.h"

namespace fs = std::filesystem;

namespace {

constexpr auto Given = ProgramFolderKind::Given;
constexpr auto Portable = ProgramFolderKind::Portable;
// Inside FirstStart the member function UserData() hides this name, so the fixture has to write
// ProgramFolderKind::UserData in full.
constexpr auto UserData = ProgramFolderKind::UserData;

// The sources count in the order of the fields: --home, DOVRIN_HOME, the executable's folder if it
// holds Media/, XDG_DATA_HOME, HOME. Rows fill several sources at once so that a changed order
// shows; the first row has them all set and still has to give /cmd/.
TEST(ProgramFolder, TheFirstRuleThatAppliesWins)
{
    struct Case {
        ProgramFolderSources sources;  // --home, DOVRIN_HOME, executable's folder, holds Media/,
                                       // XDG_DATA_HOME, HOME
        std::optional<ResolvedProgramFolder> expected;
    };
    // A relative path is accepted from --home ("relative" becomes "relative/") but passed over in
    // XDG_DATA_HOME and HOME. The installed defaults are found from the parent of the executable's
    // folder, whether or not that ends in a slash: /opt/d/bin/ gives /opt/d/share/dovrin/. With no
    // executable's folder the user's folder is still found, only without defaults.
    const Case cases[] = {
        {{"/cmd", "/home", "/exe", true, "/xdg", "/u"}, {{"/cmd/", Given, ""}}},
        {{"relative", "", "/exe", false, "", "/u"}, {{"relative/", Given, ""}}},
        {{"", "/home/", "/exe", true, "/xdg", "/u"}, {{"/home/", Given, ""}}},
        // The portable layout: the executable's folder holds Media/.
        {{"", "", "/opt/dovrin", true, "/xdg", "/u"}, {{"/opt/dovrin/", Portable, ""}}},
        {{"", "", "/", true, "", ""}, {{"/", Portable, ""}}},
        // Installed: the user's data folder, filled from the prefix's share/dovrin/.
        {{"", "", "/usr/bin", false, "/xdg", "/u"},
         {{"/xdg/dovrin/", UserData, "/usr/share/dovrin/"}}},
        {{"", "", "/opt/d/bin/", false, "", "/home/ann"},
         {{"/home/ann/.local/share/dovrin/", UserData, "/opt/d/share/dovrin/"}}},
        {{"", "", "/usr/bin", false, "relative", "/home/ann/"},
         {{"/home/ann/.local/share/dovrin/", UserData, "/usr/share/dovrin/"}}},
        {{"", "", "/usr/bin", false, "/xdg/", ""},
         {{"/xdg/dovrin/", UserData, "/usr/share/dovrin/"}}},
        {{"", "", "", false, "", "/u"}, {{"/u/.local/share/dovrin/", UserData, ""}}},
        // No folder to be had.
        {{"", "", "/usr/bin", false, "", "relative"}, std::nullopt},
        {{"", "", "", false, "", ""}, std::nullopt},
    };
    for (const Case& c : cases) {
        const ProgramFolderSources& s = c.sources;
        const auto resolved = ResolveProgramFolder(s);
        // Names the failing row; the first one reads /cmd|/home|/exe|Media|/xdg|/u.
        const std::string what = s.explicitFolder + "|" + s.homeVariable + "|" +
                                 s.executableFolder + "|" +
                                 (s.executableFolderHoldsMedia ? "Media" : "-") + "|" +
                                 s.dataHomeVariable + "|" + s.userHome;
        // Has to be an ASSERT, because the checks below dereference both optionals. When both are
        // empty the row is done.
        ASSERT_EQ(resolved.has_value(), c.expected.has_value()) << what;
        if (!resolved) continue;
        EXPECT_EQ(resolved->folder, c.expected->folder) << what;
        EXPECT_EQ(resolved->kind, c.expected->kind) << what;
        EXPECT_EQ(resolved->installedDefaults, c.expected->installedDefaults) << what;
    }
}

TEST(ProgramFolder, MediaFoldersAndTheDataFileLieBelowIt)
{
    // Both spellings of the root have to give the same paths, with one slash after the root and
    // not two.
    for (const char* root : {"/opt/dovrin", "/opt/dovrin/"}) {
        const ProgramFolders folders = ProgramFolders::Below(root);
        EXPECT_EQ(folders.program, "/opt/dovrin/");
        EXPECT_EQ(folders.stills, "/opt/dovrin/Media/Stills/");
        EXPECT_EQ(folders.newStills, "/opt/dovrin/Media/New Stills/");
        EXPECT_EQ(folders.html, "/opt/dovrin/Media/Html/");
        EXPECT_EQ(folders.packs, "/opt/dovrin/Media/Packs/");
        EXPECT_EQ(folders.text, "/opt/dovrin/Media/Text/");
        EXPECT_EQ(folders.cal, "/opt/dovrin/Media/Cal/");
        // The data file lies beside Media/, not in it, and as a file it gets no closing slash.
        EXPECT_EQ(folders.dataFile, "/opt/dovrin/Dovrin.db");
    }
}

// Sets environment variables for one scope and puts the old values back.
class ScopedVariables {
public:
    // A null value removes the variable for the scope, which differs from setting it to an empty
    // string. List each name once: old values go back in the order they were saved, so for a
    // repeated name the value set by its first entry would remain.
    explicit ScopedVariables(std::initializer_list<std::pair<const char*, const char*>> values)
    {
        for (const auto& [name, value] : values) {
            const char* previous = std::getenv(name);
            // The old value is copied into a string before the variable changes, because the
            // memory getenv points to may be altered by setenv or unsetenv.
            saved_.emplace_back(name, previous ? std::optional<std::string>(previous)
                                               : std::nullopt);
            if (value) {
                ::setenv(name, value, 1);
            } else {
                ::unsetenv(name);
            }
        }
    }
    ~ScopedVariables()
    {
        for (const auto& [name, value] : saved_) {
            // A variable that did not exist before is removed again, not left behind as an empty
            // one.
            if (value) {
                ::setenv(name, value->c_str(), 1);
            } else {
                ::unsetenv(name);
            }
        }
    }
    // A copy would put the old values back a second time when it is destroyed.
    ScopedVariables(const ScopedVariables&) = delete;
    ScopedVariables& operator=(const ScopedVariables&) = delete;

private:
    // Only pointers to the names are kept, so the names must outlive the object, as string
    // literals do.
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

TEST(ProgramFolder, ThisRunReadsTheEnvironmentAndTheExecutable)
{
    {
        // The enclosing block puts the old values back before the second half of the test unsets
        // the same variables.
        const ScopedVariables variables{
            {"DOVRIN_HOME", "/srv/demo"}, {"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/ann"}};
        const ProgramFolderSources sources = ProgramFolderSourcesOfThisRun("/given");
        EXPECT_EQ(sources.explicitFolder, "/given");
        EXPECT_EQ(sources.homeVariable, "/srv/demo");
        EXPECT_EQ(sources.dataHomeVariable, "/xdg");
        EXPECT_EQ(sources.userHome, "/home/ann");
        // /proc/self/exe links to the running binary. canonical follows the link, so the real
        // folder is expected, and parent_path leaves no closing slash.
        EXPECT_EQ(sources.executableFolder,
                  fs::canonical("/proc/self/exe").parent_path().string());
        // The test programs' folder is a build folder, not a portable program folder.
        EXPECT_FALSE(sources.executableFolderHoldsMedia);
    }
    const ScopedVariables unset{
        {"DOVRIN_HOME", nullptr}, {"XDG_DATA_HOME", nullptr}, {"HOME", nullptr}};
    // Unset variables have to arrive as empty strings, which is how the table above writes a
    // source that is not given.
    const ProgramFolderSources sources = ProgramFolderSourcesOfThisRun();
    EXPECT_EQ(sources.homeVariable, "");
    EXPECT_EQ(sources.dataHomeVariable, "");
    EXPECT_EQ(sources.userHome, "");
}

TEST(UserFolders, SettingsAndDataEachHaveAFolderOfTheirOwn)
{
    struct Case {
        const char* variable;  // XDG_CONFIG_HOME or XDG_DATA_HOME
        const char* home;
        const char* config;
        const char* data;
    };
    // The same variable value goes to both functions, so they differ only in the fallback below
    // HOME: .config/ for settings, .local/share/ for data. A relative variable falls back to HOME,
    // and a relative HOME gives an empty string, meaning no folder.
    const Case cases[] = {
        {"/xdg", "/home/ann", "/xdg/dovrin/", "/xdg/dovrin/"},
        {"/xdg/", "", "/xdg/dovrin/", "/xdg/dovrin/"},
        {"", "/home/ann", "/home/ann/.config/dovrin/", "/home/ann/.local/share/dovrin/"},
        {"relative", "/home/ann/", "/home/ann/.config/dovrin/", "/home/ann/.local/share/dovrin/"},
        {"", "relative", "", ""},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.variable) + "|" + c.home);
        EXPECT_EQ(UserConfigFolder(c.variable, c.home), c.config);
        EXPECT_EQ(UserDataFolder(c.variable, c.home), c.data);
    }
    // Only XDG_CONFIG_HOME is set, so a data folder that read the wrong variable would come out as
    // /cfg/dovrin/ and not below HOME.
    const ScopedVariables variables{
        {"XDG_CONFIG_HOME", "/cfg"}, {"XDG_DATA_HOME", nullptr}, {"HOME", "/home/bo"}};
    EXPECT_EQ(UserConfigFolderOfThisRun(), "/cfg/dovrin/");
    EXPECT_EQ(UserDataFolderOfThisRun(), "/home/bo/.local/share/dovrin/");
}

// A temporary folder holding installed defaults (as `cmake --install` lays them out below
// share/dovrin/) and room for a user's data folder.
class FirstStart : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the final name over the six X in place, so it needs a buffer it may
        // change. root_ is assigned only after that has worked.
        std::string pattern = (fs::temp_directory_path() / "dovrin-first-start-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        Write(Defaults() / "Media/Html/Help.html", "help");
        Write(Defaults() / "Media/Text/1.TXT", "text one");
        Write(Defaults() / "Media/New Stills/Default.jpg", "jpeg");
        // Lies beside Media/ so that a copy of the whole defaults folder, and not just of its
        // Media/, would show.
        Write(Defaults() / "dovrin-autostart.desktop", "[Desktop Entry]");
    }
    void TearDown() override { fs::remove_all(root_); }

    fs::path Defaults() const { return root_ / "prefix/share/dovrin"; }
    fs::path UserFolder() const { return root_ / "home/.local/share/dovrin"; }
    ResolvedProgramFolder UserData(const fs::path& defaults) const
    {
        return {UserFolder().string() + "/", ProgramFolderKind::UserData, defaults.string()};
    }

    static void Write(const fs::path& file, const std::string& contents)
    {
        fs::create_directories(file.parent_path());
        // The stream is a temporary, so the file is flushed and closed when this statement ends
        // and can be read at once. Existing contents are replaced.
        std::ofstream(file, std::ios::binary) << contents;
    }
    static std::string Read(const fs::path& file)
    {
        // A file that cannot be opened reads as an empty string, so a comparison with some text
        // also proves that the file exists.
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    void ExpectMediaFolders() const
    {
        for (const char* name : {"Stills", "New Stills", "Html", "Packs", "Text", "Cal"}) {
            EXPECT_TRUE(fs::is_directory(UserFolder() / "Media" / name)) << name;
        }
    }
    // Names directly in the user's folder: the half-made Media/ of a start must not stay.
    std::vector<std::string> UserFolderNames() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(UserFolder())) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }

    fs::path root_;
};

TEST_F(FirstStart, MakesTheMediaFoldersAndCopiesTheInstalledMedia)
{
    // An empty optional means success; a failure brings its message.
    EXPECT_EQ(PrepareProgramFolder(UserData(Defaults())), std::nullopt);
    ExpectMediaFolders();
    EXPECT_EQ(Read(UserFolder() / "Media/Html/Help.html"), "help");
    EXPECT_EQ(Read(UserFolder() / "Media/Text/1.TXT"), "text one");
    EXPECT_EQ(Read(UserFolder() / "Media/New Stills/Default.jpg"), "jpeg");
    EXPECT_EQ(UserFolderNames(), std::vector<std::string>{"Media"});  // no autostart entry
    EXPECT_EQ(Read(Defaults() / "Media/Html/Help.html"), "help");      // the defaults stay
}

TEST_F(FirstStart, LaterStartsKeepWhatTheUserHas)
{
    ASSERT_EQ(PrepareProgramFolder(UserData(Defaults())), std::nullopt);
    Write(UserFolder() / "Media/Html/Help.html", "my help");
    fs::remove(UserFolder() / "Media/New Stills/Default.jpg");  // added to the stills, say
    Write(UserFolder() / "Media/Stills/^Mine^^^0^0.jpg", "mine");
    Write(UserFolder() / "Dovrin.db", "data");
    // The defaults gain a file after the first start. It must not reach the user's folder, since a
    // later start copies nothing into a Media/ that is already there.
    Write(Defaults() / "Media/Text/2.TXT", "a newer installation");

    EXPECT_EQ(PrepareProgramFolder(UserData(Defaults())), std::nullopt);
    EXPECT_EQ(Read(UserFolder() / "Media/Html/Help.html"), "my help");
    EXPECT_FALSE(fs::exists(UserFolder() / "Media/New Stills/Default.jpg"));
    EXPECT_FALSE(fs::exists(UserFolder() / "Media/Text/2.TXT"));
    EXPECT_EQ(Read(UserFolder() / "Media/Stills/^Mine^^^0^0.jpg"), "mine");
    EXPECT_EQ(Read(UserFolder() / "Dovrin.db"), "data");
}

TEST_F(FirstStart, WithoutInstalledDefaultsTheFoldersAreEmpty)
{
    for (const fs::path& defaults : {root_ / "nowhere", fs::path()}) {
        EXPECT_EQ(PrepareProgramFolder(UserData(defaults)), std::nullopt) << defaults;
        ExpectMediaFolders();
        EXPECT_TRUE(fs::is_empty(UserFolder() / "Media/Html")) << defaults;
        // Without this the second round would find the folders of the first and prove nothing
        // about a first start.
        fs::remove_all(UserFolder());
    }
}

TEST_F(FirstStart, AFolderThatCannotBeMadeIsReportedAndLeavesNothing)
{
    // Takes the name of a parent of the user's folder, so that no folder can be made below it.
    Write(root_ / "home/.local/share", "a file where a folder should be");
    const std::optional<std::string> failure = PrepareProgramFolder(UserData(Defaults()));
    ASSERT_TRUE(failure.has_value());
    // rfind with position 0 matches only at the start: the message has to open with the folder,
    // its closing slash and a colon, before the reason.
    EXPECT_EQ(failure->rfind(UserFolder().string() + "/: ", 0), 0u) << *failure;
    EXPECT_EQ(Read(root_ / "home/.local/share"), "a file where a folder should be");
}

TEST_F(FirstStart, OnlyTheUserDataFolderIsMade)
{
    for (const ProgramFolderKind kind : {Given, Portable}) {
        ResolvedProgramFolder resolved = UserData(Defaults());
        // All else is as in the case that does make the folders, so the kind alone decides. Having
        // nothing to make counts as success.
        resolved.kind = kind;
        EXPECT_EQ(PrepareProgramFolder(resolved), std::nullopt);
        EXPECT_FALSE(fs::exists(UserFolder()));
    }
}

}  // namespace
