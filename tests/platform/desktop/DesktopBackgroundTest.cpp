// The desktop background service with stand-ins: the desktops' tools on a search path of the
// test's own, the portal on a private session bus. The clock is pinned to 15 January 2026,
// 09:30:00 UTC, so every copy is named dovrin-20260115-093000.jpg.

#include <gtest/gtest.h>

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>
#include <optional>

#include "platform/base/Clock.h"
#include "platform/base/SecondsTime.h"
#include "platform/desktop/BackgroundCopy.h"
#include "platform/desktop/DesktopBackground.h"
#include "platform/desktop/PortalBackground.h"
#include "tests/platform/desktop/PrivateSessionBus.h"
#include "tests/platform/desktop/StandInTools.h"
#include "tests/support/CoreTestApplication.h"
#include "tests/support/EndToEnd.h"
#include "tests/support/core/ScopedClockOverride.h"

using desktop_test::PrivateSessionBus;
using desktop_test::StandInTool;
using desktop_test::StandInTools;

namespace {

// A picture with every byte value in it, so that a copy that is not byte for byte shows.
QByteArray PictureBytes()
{
    QByteArray bytes("\xff\xd8\xff\xe0", 4);
    for (int i = 0; i < 70000; ++i) bytes.append(static_cast<char>((i * 7) % 256));
    return bytes + QByteArray("\xff\xd9", 2);
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

// Every tool a desktop may have; xfconf-query lists two monitors, the first with two
// workspaces, among properties that are not pictures.
void AddEveryTool(const StandInTools& tools)
{
    for (const char* name : {"gsettings", "plasma-apply-wallpaperimage", "swaymsg", "feh"}) {
        tools.Add({QString::fromLatin1(name)});
    }
    tools.Add({QStringLiteral("xfconf-query"), 0,
               QStringLiteral("/backdrop/screen0/monitorHDMI-1/workspace0/color-style\n"
                              "/backdrop/screen0/monitorHDMI-1/workspace0/last-image\n"
                              "/backdrop/screen0/monitorHDMI-1/workspace1/last-image\n"
                              "/backdrop/screen0/monitor0/image-path\n"
                              "/backdrop/screen0/monitoreDP-1/workspace0/last-image\n"
                              "/backdrop/single-workspace-mode\n")});
}

class DesktopBackgroundTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir(folder_.path()).mkpath(QStringLiteral("Media/Stills")));
        ASSERT_TRUE(WriteFile(Still(), PictureBytes()));
        environment_.searchPath = tools_.SearchPath();
    }

    QString Still() const
    {
        return folder_.filePath(QStringLiteral("Media/Stills/^Harbour^boats^^3^0"));
    }
    QString CopyFolder() const { return folder_.filePath(QStringLiteral("background")); }
    QString CopyPath() const
    {
        return CopyFolder() + QStringLiteral("/dovrin-20260115-093000.jpg");
    }
    QStringList FilesInCopyFolder() const
    {
        return QDir(CopyFolder()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    DesktopBackgroundResult Set()
    {
        std::optional<DesktopBackgroundResult> answer;
        QEventLoop loop;
        QObject context;
        SetDesktopBackground({Still(), CopyFolder()}, environment_, &context,
                             [&](const DesktopBackgroundResult& result) {
                                 answer = result;
                                 loop.quit();
                             });
        EXPECT_FALSE(answer.has_value()) << "answered before the call returned";
        if (!answer) {
            QTimer::singleShot(60000, &loop, &QEventLoop::quit);  // a guard, not a wait
            loop.exec();
        }
        if (!answer) ADD_FAILURE() << "no answer";
        return answer.value_or(DesktopBackgroundResult{});
    }

    QTemporaryDir folder_;
    StandInTools tools_;
    DesktopEnvironment environment_;
    ScopedClockOverride clock_{SecondsFromLocal(2026, 1, 15, 9, 30).value()};
};

TEST_F(DesktopBackgroundTest, EachDesktopGetsTheCopyThroughItsOwnTool)
{
    struct Case {
        const char* currentDesktop;
        const char* way;
        QStringList calls;  // %1: the copy's path
    };
    const QString uri = QStringLiteral("'file://%1'");
    const Case cases[] = {
        {"GNOME", "gnome",
         {"gsettings|set|org.gnome.desktop.background|picture-uri|" + uri,
          "gsettings|set|org.gnome.desktop.background|picture-uri-dark|" + uri}},
        {"ubuntu:GNOME", "gnome",
         {"gsettings|set|org.gnome.desktop.background|picture-uri|" + uri,
          "gsettings|set|org.gnome.desktop.background|picture-uri-dark|" + uri}},
        {"Budgie:GNOME", "budgie",
         {"gsettings|set|org.gnome.desktop.background|picture-uri|" + uri,
          "gsettings|set|org.gnome.desktop.background|picture-uri-dark|" + uri}},
        {"X-Cinnamon", "cinnamon",
         {"gsettings|set|org.cinnamon.desktop.background|picture-uri|" + uri}},
        {"MATE", "mate", {"gsettings|set|org.mate.background|picture-filename|'%1'"}},
        {"KDE", "plasma", {"plasma-apply-wallpaperimage|%1"}},
        {"XFCE", "xfce",
         {"xfconf-query|-c|xfce4-desktop|-l",
          "xfconf-query|-c|xfce4-desktop|-p|/backdrop/screen0/monitorHDMI-1/workspace0/"
          "last-image|-s|%1",
          "xfconf-query|-c|xfce4-desktop|-p|/backdrop/screen0/monitorHDMI-1/workspace1/"
          "last-image|-s|%1",
          "xfconf-query|-c|xfce4-desktop|-p|/backdrop/screen0/monitoreDP-1/workspace0/"
          "last-image|-s|%1"}},
        {"sway", "sway", {"swaymsg|output|*|bg|\"%1\"|fill"}},
        {"", "feh", {"feh|--bg-fill|%1"}},
        {"openbox", "feh", {"feh|--bg-fill|%1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.currentDesktop);
        StandInTools tools;
        AddEveryTool(tools);
        environment_.searchPath = tools.SearchPath();
        environment_.currentDesktop = QString::fromLatin1(c.currentDesktop);
        QDir(CopyFolder()).removeRecursively();

        const DesktopBackgroundResult result = Set();

        EXPECT_TRUE(result.set);
        EXPECT_EQ(result.wayId.toStdString(), c.way);
        EXPECT_EQ(result.copy, CopyPath());
        QStringList expected;
        for (QString call : c.calls) expected << call.replace(QStringLiteral("%1"), CopyPath());
        EXPECT_EQ(tools.Calls(), expected);
        // Without a session bus the portal was passed over, and says so.
        ASSERT_EQ(result.failures.size(), 1u);
        EXPECT_EQ(result.failures[0].id, QStringLiteral("portal"));
        EXPECT_TRUE(result.failures[0].reason.startsWith(QStringLiteral("there is no session bus")))
            << result.failures[0].reason.toStdString();
        EXPECT_EQ(ReadFile(CopyPath()), PictureBytes());
    }
}

TEST_F(DesktopBackgroundTest, PathsStayOneValueForGsettingsAndSway)
{
    struct Case {
        const char* currentDesktop;
        const char* call;  // %1: the copy folder
    };
    const Case cases[] = {
        {"MATE", "gsettings|set|org.mate.background|picture-filename|"
                 "'%1/it\\'s a \\\\ \"folder\"/dovrin-20260115-093000.jpg'"},
        {"sway", "swaymsg|output|*|bg|"
                 "\"%1/it's a \\\\ \\\"folder\\\"/dovrin-20260115-093000.jpg\"|fill"},
    };
    AddEveryTool(tools_);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.currentDesktop);
        environment_.currentDesktop = QString::fromLatin1(c.currentDesktop);
        std::optional<DesktopBackgroundResult> answer;
        QEventLoop loop;
        const QString oddFolder = folder_.filePath(QStringLiteral("it's a \\ \"folder\""));
        QDir(oddFolder).removeRecursively();
        SetDesktopBackground({Still(), oddFolder}, environment_, nullptr,
                             [&](const DesktopBackgroundResult& result) {
                                 answer = result;
                                 loop.quit();
                             });
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);  // a guard, not a wait
        if (!answer) loop.exec();
        ASSERT_TRUE(answer && answer->set);
        EXPECT_EQ(tools_.Calls().last(), QString::fromUtf8(c.call).arg(folder_.path()));
    }
}

TEST_F(DesktopBackgroundTest, AFailingToolSaysWhyAndNothingIsLeftBehind)
{
    struct Case {
        const char* currentDesktop;
        std::vector<StandInTool> tools;
        std::optional<const char*> reason;  // none: the background was set
        bool wayland = false;
    };
    const Case cases[] = {
        {"GNOME",
         {{"gsettings", 1, "",
           "No such schema \xe2\x80\x9corg.gnome.desktop.background\xe2\x80\x9d"}},
         "GNOME (gsettings): gsettings ended with status 1: No such schema "
         "\xe2\x80\x9corg.gnome.desktop.background\xe2\x80\x9d"},
        // GNOME before 42 has no key for the dark style.
        {"GNOME", {{"gsettings", 0, "", "", "picture-uri-dark"}}, std::nullopt},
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
        environment_.searchPath = tools.SearchPath();
        environment_.currentDesktop = QString::fromLatin1(c.currentDesktop);
        environment_.wayland = c.wayland;
        QDir(CopyFolder()).removeRecursively();

        const DesktopBackgroundResult result = Set();

        EXPECT_EQ(result.set, !c.reason.has_value());
        if (c.wayland) {
            EXPECT_EQ(tools.Calls(), QStringList());
        }
        if (!c.reason) continue;
        ASSERT_EQ(result.failures.size(), 2u);
        EXPECT_EQ(result.failures[1].name + ": " + result.failures[1].reason,
                  QString::fromUtf8(*c.reason));
        // The message lists the portal first, then the desktop's way.
        const QStringList lines = DescribeFailures(result).split(u'\n');
        ASSERT_EQ(lines.size(), 2);
        EXPECT_TRUE(
            lines[0].startsWith(QStringLiteral("the desktop portal: there is no session bus")));
        EXPECT_EQ(lines[1], QString::fromUtf8(*c.reason));
        // The copy nobody took is gone, and no hidden file of the write is left.
        EXPECT_TRUE(result.copy.isEmpty());
        EXPECT_EQ(FilesInCopyFolder(), QStringList());
    }
}

TEST_F(DesktopBackgroundTest, EarlierCopiesGoOnceTheDesktopHasTheNewOne)
{
    ASSERT_TRUE(QDir().mkpath(CopyFolder()));
    for (const char* name : {"dovrin-20260113-000004.jpg", "dovrin-20260114-000003.jpg",
                             "dovrin-notes.txt", "holiday.jpg"}) {
        ASSERT_TRUE(WriteFile(CopyFolder() + u'/' + QLatin1String(name), "old"));
    }
    tools_.Add({QStringLiteral("feh")});

    const DesktopBackgroundResult result = Set();

    ASSERT_TRUE(result.set);
    EXPECT_EQ(FilesInCopyFolder(), QStringList({"dovrin-20260115-093000.jpg", "dovrin-notes.txt",
                                                "holiday.jpg"}));
    EXPECT_EQ(ReadFile(CopyPath()), PictureBytes());
}

TEST_F(DesktopBackgroundTest, WhenNobodyTakesTheCopyTheOldOneStays)
{
    ASSERT_TRUE(QDir().mkpath(CopyFolder()));
    ASSERT_TRUE(WriteFile(CopyFolder() + QStringLiteral("/dovrin-20260114-000003.jpg"), "old"));
    tools_.Add({QStringLiteral("feh"), 1, "", "feh: no display"});

    const DesktopBackgroundResult result = Set();

    EXPECT_FALSE(result.set);
    EXPECT_EQ(FilesInCopyFolder(), QStringList({"dovrin-20260114-000003.jpg"}));
    EXPECT_EQ(ReadFile(CopyFolder() + QStringLiteral("/dovrin-20260114-000003.jpg")), "old");
}

TEST_F(DesktopBackgroundTest, AStillThatCannotBeReadIsNotHandedOver)
{
    tools_.Add({QStringLiteral("feh")});
    ASSERT_TRUE(QFile::remove(Still()));

    const DesktopBackgroundResult result = Set();

    EXPECT_FALSE(result.set);
    EXPECT_EQ(result.copyProblem, Still() + QStringLiteral(": cannot be read"));
    EXPECT_TRUE(result.failures.empty());
    EXPECT_EQ(tools_.Calls(), QStringList());
    EXPECT_EQ(FilesInCopyFolder(), QStringList());
}

TEST(BackgroundCopy, EachCopyHasANameOfItsOwnAndNothingIsReplaced)
{
    QTemporaryDir folder;
    const std::string still = folder.filePath(QStringLiteral("still")).toStdString();
    ASSERT_TRUE(WriteFile(QString::fromStdString(still), "picture"));
    const std::string copies = folder.filePath(QStringLiteral("copies")).toStdString();
    const CalendarDateTime now = CalendarDateTime::FromParts(2026, 1, 15, 9, 30, 0);

    std::vector<std::string> names;
    for (int i = 0; i < 3; ++i) {
        const BackgroundCopyResult copy = WriteBackgroundCopy(still, copies, now);
        ASSERT_EQ(copy.problem, "");
        names.push_back(copy.path.substr(copies.size() + 1));
        ASSERT_TRUE(WriteFile(QString::fromStdString(copy.path), "taken " + QByteArray::number(i)));
    }

    EXPECT_EQ(names, (std::vector<std::string>{"dovrin-20260115-093000.jpg",
                                               "dovrin-20260115-093000-2.jpg",
                                               "dovrin-20260115-093000-3.jpg"}));
    EXPECT_EQ(ReadFile(QString::fromStdString(copies + "/dovrin-20260115-093000.jpg")), "taken 0");
    EXPECT_EQ(QDir(QString::fromStdString(copies)).entryList(QDir::Files | QDir::Hidden).size(), 3);

    RemoveEarlierCopies(copies, copies + "/dovrin-20260115-093000-2.jpg");
    EXPECT_EQ(QDir(QString::fromStdString(copies)).entryList(QDir::Files | QDir::Hidden),
              QStringList({"dovrin-20260115-093000-2.jpg"}));
}

// --- the portal on a private session bus --------------------------------------------------

class PortalTest : public DesktopBackgroundTest {
protected:
    void SetUp() override
    {
        DOVRIN_REQUIRE_TOOLS("dbus-daemon");
        DesktopBackgroundTest::SetUp();
        bus_ = std::make_unique<PrivateSessionBus>();
        ASSERT_TRUE(bus_->IsUp()) << bus_->Problem().toStdString();
        environment_.sessionBus = bus_->Connect();
        ASSERT_TRUE(environment_.sessionBus->isConnected());
        // Where the portal does not set it, sway's tool does.
        environment_.currentDesktop = QStringLiteral("sway");
        tools_.Add({QStringLiteral("swaymsg")});
    }

    std::unique_ptr<PrivateSessionBus> bus_;
};

TEST_F(PortalTest, ThePortalGetsTheCopyAsAnOpenFileForTheBackgroundOnly)
{
    ASSERT_TRUE(bus_->StartPortal(QStringLiteral("success"))) << bus_->Problem().toStdString();

    const DesktopBackgroundResult result = Set();

    EXPECT_TRUE(result.set);
    EXPECT_EQ(result.wayId, QStringLiteral("portal"));
    EXPECT_EQ(result.wayName, QStringLiteral("the desktop portal"));
    EXPECT_TRUE(result.failures.empty());
    EXPECT_EQ(tools_.Calls(), QStringList());
    ASSERT_EQ(bus_->RecordedCalls(), 1);
    EXPECT_EQ(bus_->RecordedBytes(1), PictureBytes());
    const QStringList call = bus_->RecordedCall(1);
    ASSERT_EQ(call.size(), 4);
    EXPECT_TRUE(call[0].startsWith(QStringLiteral("handle_token=dovrin"))) << call[0].toStdString();
    EXPECT_EQ(call.mid(1), QStringList({"parent_window=", "set-on=background",
                                        "show-preview=false"}));
    EXPECT_EQ(FilesInCopyFolder(), QStringList({"dovrin-20260115-093000.jpg"}));
}

TEST_F(PortalTest, APortalThatDoesNotSetItFallsThroughToTheDesktopsTool)
{
    struct Case {
        const char* answer;  // nullptr: no portal on the bus
        const char* reason;
    };
    const Case cases[] = {
        {"error", "org.freedesktop.portal.Error.Failed: the stand-in portal refuses"},
        {"refuse", "the request was refused"},
        {"fail", "the portal could not set it (response 2)"},
        {nullptr, "org.freedesktop.DBus.Error.ServiceUnknown"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer ? c.answer : "no portal");
        bus_ = std::make_unique<PrivateSessionBus>();
        ASSERT_TRUE(bus_->IsUp()) << bus_->Problem().toStdString();
        environment_.sessionBus = bus_->Connect();
        if (c.answer) {
            ASSERT_TRUE(bus_->StartPortal(QString::fromLatin1(c.answer)))
                << bus_->Problem().toStdString();
        }
        const int callsBefore = static_cast<int>(tools_.Calls().size());

        const DesktopBackgroundResult result = Set();

        EXPECT_TRUE(result.set);
        EXPECT_EQ(result.wayId, QStringLiteral("sway"));
        ASSERT_EQ(result.failures.size(), 1u);
        EXPECT_EQ(result.failures[0].name, QStringLiteral("the desktop portal"));
        EXPECT_TRUE(result.failures[0].reason.startsWith(QString::fromLatin1(c.reason)))
            << result.failures[0].reason.toStdString();
        EXPECT_EQ(tools_.Calls().size(), callsBefore + 1);
        EXPECT_EQ(bus_->RecordedCalls(), c.answer ? 1 : 0);
    }
}

TEST_F(PortalTest, APortalThatNeverAnswersFailsAtTheTimeLimit)
{
    ASSERT_TRUE(bus_->StartPortal(QStringLiteral("silent"))) << bus_->Problem().toStdString();
    // A limit of no time at all: the timer fires at the first turn of the event loop.
    PortalBackground portal(*environment_.sessionBus, 0);
    std::optional<std::optional<QString>> answer;
    QEventLoop loop;
    portal.Apply(Still(), [&](const std::optional<QString>& failure) {
        answer = failure;
        loop.quit();
    });
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);  // a guard, not a wait
    if (!answer) loop.exec();

    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->value_or(QString()), QStringLiteral("the portal did not answer within 0 s"));
}

TEST(PortalRequestPath, IsTheSenderWithoutColonAndDotsAndTheToken)
{
    EXPECT_EQ(PortalBackground::RequestPath(QStringLiteral(":1.42"), QStringLiteral("dovrin7")),
              QStringLiteral("/org/freedesktop/portal/desktop/request/1_42/dovrin7"));
}

}  // namespace
