// The desktop background service with stand-ins for the desktops' tools and no session bus (so
// the portal always fails): the order of the ways, the read-back of what was set, and which
// copies stay.

#include "tests/platform/desktop/BackgroundFixture.h"

#include <QFileInfo>

#include "platform/desktop/BackgroundCopy.h"
#include "platform/desktop/ToolBackgrounds.h"

using namespace desktop_test;

namespace {

// Only the start of the portal's line is compared with this, so more detail may follow it.
const QString kNoBus = QStringLiteral("the desktop portal: there is no session bus");

// With every tool installed, the desktop's name alone decides which one is used. The row checks
// the way that succeeded, the exact calls that changed something, the ways that failed before it,
// and that the copy matches the still byte for byte.
TEST_F(DesktopBackgroundTest, EachDesktopGetsTheCopyThroughItsOwnTool)
{
    struct Case {
        const char* currentDesktop;
        const char* way;
        QStringList changes;  // %1: the copy's path
        QStringList failedFirst;
    };
    // Stays a pattern here; %1 is filled in below, once per expected call. The single quotes
    // belong to the value, as gsettings takes strings in that notation.
    const QString uri = QStringLiteral("'file://%1'");
    const QStringList gnome{"gsettings|set|org.gnome.desktop.background|picture-uri|" + uri,
                            "gsettings|set|org.gnome.desktop.background|picture-uri-dark|" + uri};
    // The name may be a list parted by colons: "ubuntu:GNOME" is served as GNOME, while
    // "Budgie:GNOME" is served as Budgie although the gsettings calls are the same. For Xfce,
    // three of the six listed properties are changed, the last-image of each monitor and
    // workspace; color-style and monitor0/image-path are left alone.
    const Case cases[] = {
        // GNOME and the desktops that show its keys ask the portal first.
        {"GNOME", "gnome", gnome, {"portal"}},
        {"ubuntu:GNOME", "gnome", gnome, {"portal"}},
        {"Budgie:GNOME", "budgie", gnome, {"portal"}},
        // A desktop with a tool of its own never gets to the portal when its tool works.
        {"X-Cinnamon", "cinnamon",
         {"gsettings|set|org.cinnamon.desktop.background|picture-uri|" + uri}, {}},
        {"MATE", "mate", {"gsettings|set|org.mate.background|picture-filename|'%1'"}, {}},
        {"KDE", "plasma", {"plasma-apply-wallpaperimage|%1"}, {}},
        {"XFCE", "xfce",
         {"xfconf-query|-c|xfce4-desktop|-p|/backdrop/screen0/monitorHDMI-1/workspace0/"
          "last-image|-s|%1",
          "xfconf-query|-c|xfce4-desktop|-p|/backdrop/screen0/monitorHDMI-1/workspace1/"
          "last-image|-s|%1",
          "xfconf-query|-c|xfce4-desktop|-p|/backdrop/screen0/monitoreDP-1/workspace0/"
          "last-image|-s|%1"},
         {}},
        {"sway", "sway", {"swaymsg|output|*|bg|\"%1\"|fill"}, {}},
        {"", "feh", {"feh|--bg-fill|%1"}, {}},
        {"openbox", "feh", {"feh|--bg-fill|%1"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.currentDesktop);
        // Tools of its own for each row, so that the recorded calls are this row's alone.
        StandInTools tools;
        AddEveryTool(tools);
        environment_.searchPath = tools.SearchPath();
        environment_.currentDesktop = QString::fromLatin1(c.currentDesktop);
        // With the clock pinned, a copy left by the row before would hold the name, and the new
        // one would be called dovrin-20260115-093000-2.jpg.
        QDir(CopyFolder()).removeRecursively();

        const DesktopBackgroundResult result = Set();

        EXPECT_TRUE(result.set);
        EXPECT_EQ(result.wayId.toStdString(), c.way);
        EXPECT_EQ(result.copy, CopyPath());
        QStringList expected;
        // The loop variable is a copy on purpose, because replace changes the string it is called
        // on.
        for (QString call : c.changes) expected << call.replace(QStringLiteral("%1"), CopyPath());
        EXPECT_EQ(Changes(tools.Calls()), expected);
        EXPECT_EQ(FailedWays(result), c.failedFirst);
        EXPECT_EQ(ReadFile(CopyPath()), PictureBytes());
    }
}

// No tool is installed here and the portal has no bus, so no way succeeds and the list of failures
// shows the complete order. A success would end the list early.
TEST_F(DesktopBackgroundTest, TheWaysComeInTheOrderOfTheDesktop)
{
    struct Case {
        const char* currentDesktop;
        bool sandboxed;
        QStringList order;
    };
    // Outside a sandbox the portal comes first for GNOME, Unity and Budgie, and last for the
    // others. In a sandbox it comes first for Xfce and KDE too, with the desktop's own tool still
    // tried after it.
    const Case cases[] = {
        {"GNOME", false, {"portal", "gnome"}},
        {"Unity", false, {"portal", "gnome"}},
        {"Budgie:GNOME", false, {"portal", "budgie"}},
        {"X-Cinnamon", false, {"cinnamon", "portal"}},
        {"MATE", false, {"mate", "portal"}},
        {"KDE", false, {"plasma", "portal"}},
        {"XFCE", false, {"xfce", "portal"}},
        {"sway", false, {"sway", "portal"}},
        // A bare X session shows the root window feh paints; the portal would answer through
        // whatever backend is installed and change nothing on it.
        {"openbox", false, {"feh", "portal"}},
        // A sandbox reaches the desktop through the portal.
        {"XFCE", true, {"portal", "xfce"}},
        {"KDE", true, {"portal", "plasma"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.currentDesktop) + (c.sandboxed ? " sandboxed" : ""));
        environment_.currentDesktop = QString::fromLatin1(c.currentDesktop);
        environment_.sandboxed = c.sandboxed;

        const DesktopBackgroundResult result = Set();

        EXPECT_FALSE(result.set);
        EXPECT_EQ(FailedWays(result), c.order);
    }
}

TEST_F(DesktopBackgroundTest, ASettingThatDoesNotReadBackTheCopyIsNoSuccess)
{
    struct Case {
        const char* currentDesktop;
        std::function<void(const StandInTools&)> add;
        const char* reason;  // %1: the copy's path
    };
    // Each message names the first setting that did not hold, though GNOME has two keys and the
    // Xfce listing three backdrops. What the tool printed as an error follows in brackets; the
    // Xfce message ends without one.
    const Case cases[] = {
        // gsettings ends with status 0 when it cannot reach dconf.
        {"GNOME", [](const StandInTools& tools) { tools.AddGsettings(Keeping::Forgets); },
         "GNOME (gsettings): org.gnome.desktop.background picture-uri still reads "
         "'file:///usr/share/backgrounds/default.png' after it was set (gsettings: failed to "
         "commit changes to dconf: Could not connect)"},
        {"MATE", [](const StandInTools& tools) { tools.AddGsettings(Keeping::Forgets); },
         "MATE (gsettings): org.mate.background picture-filename still reads "
         "'file:///usr/share/backgrounds/default.png' after it was set (gsettings: failed to "
         "commit changes to dconf: Could not connect)"},
        {"XFCE",
         [](const StandInTools& tools) { tools.AddXfconfQuery(Keeping::Forgets, kXfceListing); },
         "Xfce (xfconf-query): /backdrop/screen0/monitorHDMI-1/workspace0/last-image still reads "
         "'/usr/share/backgrounds/xfce/default.svg' after it was set"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.currentDesktop);
        StandInTools tools;
        c.add(tools);
        environment_.searchPath = tools.SearchPath();
        environment_.currentDesktop = QString::fromLatin1(c.currentDesktop);
        QDir(CopyFolder()).removeRecursively();

        const DesktopBackgroundResult result = Set();

        EXPECT_FALSE(result.set);
        // The list holds whole lines, so this is an exact match of one line. Its place is left
        // open, since the portal's line comes before it for GNOME and after it for MATE and Xfce.
        EXPECT_TRUE(DescribeFailures(result).split(u'\n').contains(QString::fromUtf8(c.reason)))
            << DescribeFailures(result).toStdString();
        EXPECT_TRUE(result.copy.isEmpty());
        // The old value was read back, so no setting names the new copy and it can go.
        EXPECT_EQ(FilesInCopyFolder(), QStringList());
    }
}

// gsettings took the new copy but cannot say so: the key may name it, so it is not removed.
TEST_F(DesktopBackgroundTest, ACopyASettingMayNameStaysWhenTheSettingCannotBeRead)
{
    StandInTools tools;
    tools.AddGsettings(Keeping::Unreadable);
    environment_.searchPath = tools.SearchPath();
    environment_.currentDesktop = QStringLiteral("MATE");

    const DesktopBackgroundResult result = Set();

    EXPECT_FALSE(result.set);
    // A filled copy beside a false set is the mark of this uncertain case; where the old value
    // could be read back, copy is empty.
    ASSERT_FALSE(result.copy.isEmpty());
    EXPECT_EQ(FilesInCopyFolder(), QStringList{QFileInfo(result.copy).fileName()});
}

// The folder's name holds a quote of each kind, spaces, a backslash and characters special to a
// shell or to sway. It has to reach the tool as one argument that the tool reads back as the same
// path.
TEST_F(DesktopBackgroundTest, PathsStayOneValueForGsettingsAndSway)
{
    struct Case {
        const char* currentDesktop;
        const char* call;  // %1: the copy folder
    };
    const Case cases[] = {
        {"MATE", "gsettings|set|org.mate.background|picture-filename|"
                 "'%1/it\\'s a \\\\ \"folder\" $(x);{y}/dovrin-20260115-093000.jpg'"},
        {"sway", "swaymsg|output|*|bg|"
                 "\"%1/it\\'s\\ a\\ \\\\\\ \\\"folder\\\"\\ \\$\\(x\\)\\;\\{y\\}/"
                 "dovrin-20260115-093000.jpg\"|fill"},
    };
    // Both rows share the fixture's tools, whose search path SetUp has already set, so the
    // recorded calls add up. That is why only the last change is compared.
    AddEveryTool(tools_);
    const QString oddFolder = folder_.filePath(QStringLiteral("it's a \\ \"folder\" $(x);{y}"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.currentDesktop);
        environment_.currentDesktop = QString::fromLatin1(c.currentDesktop);
        QDir(oddFolder).removeRecursively();

        const DesktopBackgroundResult result = Set(oddFolder);

        // Stops here on failure, because last() must not be called on an empty list.
        ASSERT_TRUE(result.set) << DescribeFailures(result).toStdString();
        EXPECT_EQ(Changes(tools_.Calls()).last(), QString::fromUtf8(c.call).arg(folder_.path()));
    }
}

// The path is checked before the tool is started: swaymsg is installed and would answer, yet no
// call may be recorded.
TEST_F(DesktopBackgroundTest, APathSwayCannotTakeIsRefusedWithoutRunningIt)
{
    tools_.Add({QStringLiteral("swaymsg")});
    environment_.currentDesktop = QStringLiteral("sway");
    const QString folder = folder_.filePath(QStringLiteral("two\nlines"));

    const DesktopBackgroundResult result = Set(folder);

    EXPECT_FALSE(result.set);
    ASSERT_EQ(FailedWays(result), QStringList({"sway", "portal"}));
    // The line break is written as \x0a in the message, so the reason stays on one line and
    // DescribeFailures can keep one line for each way.
    EXPECT_EQ(result.failures[0].reason,
              "sway cannot take a file name with a line break or another control character: " +
                  folder_.path() + "/two\\x0alines/dovrin-20260115-093000.jpg");
    EXPECT_EQ(tools_.Calls(), QStringList());
}

// Each row leaves one way besides the portal, and that way fails for a reason of its own: a tool
// that is missing, one that ends with an error, or a listing with no backdrop in it.
TEST_F(DesktopBackgroundTest, AFailingToolSaysWhyAndNothingIsLeftBehind)
{
    struct Case {
        const char* currentDesktop;
        std::vector<StandInTool> tools;
        std::optional<const char*> reason;  // none: the background was set
        bool wayland = false;
    };
    // The two rows with a bad xfconf-query fail at different steps. In the first the listing works
    // but names no monitor and workspace; in the second it names one, and the call that sets it
    // ends with status 1.
    const Case cases[] = {
        {"GNOME",
         {{"gsettings", 1, "",
           "No such schema \xe2\x80\x9corg.gnome.desktop.background\xe2\x80\x9d"}},
         "GNOME (gsettings): gsettings ended with status 1: No such schema "
         "\xe2\x80\x9corg.gnome.desktop.background\xe2\x80\x9d"},
        {"KDE", {{"feh"}},
         "KDE Plasma (plasma-apply-wallpaperimage): plasma-apply-wallpaperimage is not installed"},
        {"XFCE", {{"xfconf-query", 0, "/backdrop/single-workspace-mode\n"}},
         "Xfce (xfconf-query): xfconf-query lists no backdrop of a monitor and workspace"},
        {"XFCE", {{"xfconf-query", 0, "/backdrop/screen0/monitor0/workspace0/last-image\n", "",
                   "-s"}},
         "Xfce (xfconf-query): xfconf-query ended with status 1: no such key"},
        {"sway", {{"swaymsg", 2, "", "Error: output not found"}},
         "sway (swaymsg): swaymsg ended with status 2: Error: output not found"},
        {"i3", {{"gsettings"}}, "feh: feh is not installed"},
        // A compositor of no known desktop: feh's picture would never show.
        {"Hyprland", {{"feh"}},
         "feh: feh paints only the X root window, which this Wayland desktop does not show", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.currentDesktop);
        StandInTools tools;
        for (const StandInTool& tool : c.tools) tools.Add(tool);
        // Only the row's own tools can be found, so i3 with nothing but gsettings installed has to
        // report feh as missing.
        environment_.searchPath = tools.SearchPath();
        environment_.currentDesktop = QString::fromLatin1(c.currentDesktop);
        environment_.wayland = c.wayland;
        QDir(CopyFolder()).removeRecursively();

        const DesktopBackgroundResult result = Set();

        EXPECT_FALSE(result.set);
        // feh is installed in this row, so an empty list proves that it was held back and not
        // merely that it failed.
        if (c.wayland) {
            EXPECT_EQ(tools.Calls(), QStringList());
        }
        // The message lists the ways in the order they were tried.
        const QStringList lines = DescribeFailures(result).split(u'\n');
        // One line for the portal and one for the desktop's own way. It has to stop here if not,
        // as both lines are indexed below.
        ASSERT_EQ(lines.size(), 2);
        // For GNOME the portal is tried first, so its line is 0 and the tool's is 1; for the other
        // rows it is the other way round.
        const bool portalFirst = result.failures[0].id == QStringLiteral("portal");
        EXPECT_TRUE(lines[portalFirst ? 0 : 1].startsWith(kNoBus)) << lines.join(u'\n').toStdString();
        EXPECT_EQ(lines[portalFirst ? 1 : 0], QString::fromUtf8(*c.reason));
        // The copy nobody took is gone, and no hidden file of the write is left.
        EXPECT_TRUE(result.copy.isEmpty());
        EXPECT_EQ(FilesInCopyFolder(), QStringList());
    }
}

// Removal goes by the full pattern of a copy's name, not by the prefix: dovrin-notes.txt stays, as
// does a picture the user put there.
TEST_F(DesktopBackgroundTest, EarlierCopiesGoOnceTheDesktopHasTheNewOne)
{
    AddEarlierCopies({"dovrin-20260113-000004.jpg", "dovrin-20260114-000003.jpg",
                      "dovrin-notes.txt", "holiday.jpg"});
    tools_.Add({QStringLiteral("feh")});

    const DesktopBackgroundResult result = Set();

    ASSERT_TRUE(result.set);
    EXPECT_EQ(FilesInCopyFolder(), QStringList({"dovrin-20260115-093000.jpg", "dovrin-notes.txt",
                                                "holiday.jpg"}));
    EXPECT_EQ(ReadFile(CopyPath()), PictureBytes());
}

// The old copy may be the picture still on the desktop, so it is removed only after a new one has
// been taken. Here feh runs and fails, and just the new copy goes.
TEST_F(DesktopBackgroundTest, WhenNobodyTakesTheCopyTheOldOneStays)
{
    AddEarlierCopies({"dovrin-20260114-000003.jpg"});
    tools_.Add({QStringLiteral("feh"), 1, "", "feh: no display"});

    const DesktopBackgroundResult result = Set();

    EXPECT_FALSE(result.set);
    EXPECT_EQ(FilesInCopyFolder(), QStringList({"dovrin-20260114-000003.jpg"}));
    EXPECT_EQ(ReadFile(CopyFolder() + QStringLiteral("/dovrin-20260114-000003.jpg")), "old");
}

TEST_F(DesktopBackgroundTest, AStillThatCannotBeReadIsNotHandedOverAndTheMessageSaysWhy)
{
    struct Case {
        const char* name;
        std::function<void(const QString& still)> make;
        const char* why;
    };
    // The rows build on each other, as both work on the same still: after the first it is already
    // gone, and removing it again in the second does no harm.
    const Case cases[] = {
        {"missing", [](const QString& still) { QFile::remove(still); },
         "No such file or directory"},
        {"a folder",
         [](const QString& still) {
             // mkpath cannot make a folder where a file of that name lies.
             QFile::remove(still);
             QDir().mkpath(still);
         },
         "it is a folder"},
    };
    // A working tool is there, so that the empty list of calls below means it was not asked.
    tools_.Add({QStringLiteral("feh")});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.make(Still());

        const DesktopBackgroundResult result = Set();

        EXPECT_FALSE(result.set);
        EXPECT_EQ(result.copyProblem, Still() + ": cannot be read: " + QString::fromUtf8(c.why));
        // The copy is made before any way is tried, so a copy that fails leaves no failed ways,
        // not even the portal. The reason is in copyProblem instead.
        EXPECT_TRUE(result.failures.empty());
        EXPECT_EQ(tools_.Calls(), QStringList());
        EXPECT_EQ(FilesInCopyFolder(), QStringList());
    }
}

TEST(BackgroundCopy, EachCopyHasANameOfItsOwnAndOnlyThoseKeptStay)
{
    QTemporaryDir folder;
    const std::string still = folder.filePath(QStringLiteral("still")).toStdString();
    ASSERT_TRUE(WriteFile(QString::fromStdString(still), "picture"));
    // This folder does not exist yet; the first copy has to make it.
    const std::string copies = folder.filePath(QStringLiteral("copies")).toStdString();
    // The same second is used for all four copies, which forces the names apart by a number: none
    // for the first, then -2, -3 and -4.
    const CalendarDateTime now = CalendarDateTime::FromParts(2026, 1, 15, 9, 30, 0);

    std::vector<std::string> names;
    for (int i = 0; i < 4; ++i) {
        const BackgroundCopyResult copy = WriteBackgroundCopy(still, copies, now);
        ASSERT_EQ(copy.problem, "");
        // Cuts off the folder and the slash after it, leaving the bare file name.
        names.push_back(copy.path.substr(copies.size() + 1));
        // Marks each copy after it is made, so that a later copy written over an earlier one would
        // show as a lost mark.
        ASSERT_TRUE(WriteFile(QString::fromStdString(copy.path), "taken " + QByteArray::number(i)));
    }

    EXPECT_EQ(names, (std::vector<std::string>{
                         "dovrin-20260115-093000.jpg", "dovrin-20260115-093000-2.jpg",
                         "dovrin-20260115-093000-3.jpg", "dovrin-20260115-093000-4.jpg"}));
    EXPECT_EQ(ReadFile(QString::fromStdString(copies + "/dovrin-20260115-093000.jpg")), "taken 0");
    // Hidden files are counted too, so a temporary file left over from writing would make this
    // more than four.
    EXPECT_EQ(QDir(QString::fromStdString(copies)).entryList(QDir::Files | QDir::Hidden).size(), 4);

    // A kept copy may be named by another spelling of its path.
    RemoveEarlierCopies(copies, {copies + "/dovrin-20260115-093000-2.jpg",
                                 copies + "/../copies/./dovrin-20260115-093000-4.jpg"});
    // The first and third copies are gone. The fourth was named through /../copies/./ and still
    // stays, so the kept paths are compared by the file they lead to and not by their text.
    EXPECT_EQ(QDir(QString::fromStdString(copies)).entryList(QDir::Files | QDir::Hidden),
              QStringList({"dovrin-20260115-093000-2.jpg", "dovrin-20260115-093000-4.jpg"}));
}

}  // namespace
