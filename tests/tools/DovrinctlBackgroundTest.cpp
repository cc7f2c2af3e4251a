// dovrinctl background: the picture of a day handed to the desktop, with the portal a stand-in
// on a private session bus and the desktops' tools stand-ins on PATH.

#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "calendar/core/datafile/DataFile.h"
#include "tests/platform/desktop/PrivateSessionBus.h"
#include "tests/platform/desktop/StandInTools.h"
#include "tests/support/CoreTestApplication.h"
#include "tests/support/EndToEnd.h"

using desktop_test::Keeping;
using desktop_test::PrivateSessionBus;
using desktop_test::StandInTools;

namespace {

struct CtlRun {
    int exitCode = -1;
    QString out, err;
};

const QString kTulip = QStringLiteral("^Tulip^^^3^0");
// The bytes ff and d8 are not valid UTF-8, so a copy that had passed through text would not
// compare equal.
const QByteArray kTulipBytes("tulip \xff\xd8 picture", 17);

// A program folder with one still, allocated to 10 March 2000 by the data file; a bus of its
// own, a folder of stand-in tools for PATH and a data home for the copies.
class DovrinctlBackgroundTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        DOVRIN_REQUIRE_TOOLS("dbus-daemon");
        // The bus is a member, built before SetUp() runs; here the test only asks whether that
        // worked.
        ASSERT_TRUE(bus_.IsUp()) << bus_.Problem().toStdString();
        ASSERT_TRUE(QDir(home_.path()).mkpath(QStringLiteral("Media/Stills")));
        QFile still(StillPath());
        ASSERT_TRUE(still.open(QIODevice::WriteOnly));
        still.write(kTulipBytes);
        // Closing flushes the file before the program, a separate process, reads it.
        still.close();
        DataFileContent content;
        content.allocations.Append({CalendarDateTime::FromParts(2000, 3, 10),
                                    CalendarDateTime::FromParts(2000, 3, 10),
                                    AllocationKind::Day, "Tulip", AllocationState::Added});
        // The data file lies in the folder that Run() passes as --home, beside Media/Stills.
        SaveDataFile(home_.filePath(QStringLiteral("Dovrin.db")).toStdString(), content);
    }

    QString StillPath() const { return home_.filePath(QStringLiteral("Media/Stills/") + kTulip); }
    // Matches the XDG_DATA_HOME that Run() sets: the copies are expected in dovrin/background
    // below it.
    QString CopyFolder() const { return data_.path() + QStringLiteral("/dovrin/background"); }

    // Runs the program to its end as a separate process and collects its exit code and both
    // outputs. An empty `home` stands for the fixture's program folder. Variables not set or
    // removed here are inherited from the test's environment.
    CtlRun Run(const QStringList& arguments, const QString& desktop, QString home = {})
    {
        if (home.isEmpty()) home = home_.path();
        QProcess ctl;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus_.Address());
        // This replaces PATH instead of extending it, so a wallpaper tool installed on the machine
        // is not found by name and cannot change the real desktop.
        environment.insert(QStringLiteral("PATH"), tools_.Folder());
        environment.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), desktop);
        environment.insert(QStringLiteral("XDG_DATA_HOME"), data_.path());
        // Keeps the program away from the user's own runtime folder, where a real session keeps
        // its sockets.
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), data_.path());
        // An inherited DOVRIN_HOME must not compete with the --home given below.
        environment.remove(QStringLiteral("DOVRIN_HOME"));
        ctl.setProcessEnvironment(environment);
        ctl.start(QStringLiteral(DOVRINCTL),
                  QStringList{QStringLiteral("--home"), home} + arguments);
        // This blocks for up to two minutes; a timeout marks the test as failed but still returns
        // what there is.
        EXPECT_TRUE(ctl.waitForFinished(120000));
        return {ctl.exitCode(), QString::fromUtf8(ctl.readAllStandardOutput()),
                QString::fromUtf8(ctl.readAllStandardError())};
    }

    // gtest builds a new fixture for each test, so the bus, the tools and both folders start
    // afresh, and the copies and calls a test counts come from its own runs.
    PrivateSessionBus bus_;
    StandInTools tools_;
    QTemporaryDir home_;
    QTemporaryDir data_;
};

TEST_F(DovrinctlBackgroundTest, ThePortalGetsTheDaysPictureAndTheWayIsPrinted)
{
    ASSERT_TRUE(bus_.StartPortal(QStringLiteral("success"))) << bus_.Problem().toStdString();

    const CtlRun run = Run({QStringLiteral("background"), QStringLiteral("2000-03-10")},
                           QStringLiteral("GNOME"));

    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QStringList copies = QDir(CopyFolder()).entryList(QDir::Files);
    // The test does not foresee the copy's name. It requires exactly one file, then builds the
    // expected output from the name found.
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(run.out, "{\"date\":\"2000-03-10\",\"still\":\"^Tulip^^^3^0\",\"way\":\"portal\","
                       "\"copy\":\"" + CopyFolder() + u'/' + copies[0] + "\"}\n");
    EXPECT_EQ(bus_.RecordedBytes(1), kTulipBytes);
    // Once the portal has taken the picture, no desktop tool may run as well.
    EXPECT_EQ(tools_.Calls(), QStringList());
}

TEST_F(DovrinctlBackgroundTest, WithoutAPortalTheDesktopsToolSetsTodaysPicture)
{
    // No portal is started in this test, so this one tool is the only way that can work.
    tools_.Add({QStringLiteral("plasma-apply-wallpaperimage")});

    // The program reads the clock itself: today is the day it started on or, across a
    // midnight, the day it finished on.
    const QString before = QDate::currentDate().toString(Qt::ISODate);
    const CtlRun run = Run({QStringLiteral("background")}, QStringLiteral("KDE"));
    const QString after = QDate::currentDate().toString(Qt::ISODate);

    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QStringList copies = QDir(CopyFolder()).entryList(QDir::Files);
    ASSERT_EQ(copies.size(), 1);
    const QString copy = CopyFolder() + u'/' + copies[0];
    // The only still is today's, allocated or drawn.
    const auto printedFor = [&](const QString& day) {
        return "{\"date\":\"" + day + "\",\"still\":\"^Tulip^^^3^0\",\"way\":\"plasma\",\"copy\":\"" +
               copy + "\"}\n";
    };
    EXPECT_TRUE(run.out == printedFor(before) || run.out == printedFor(after)) << run.out.toStdString();
    // The tool is called once and gets the path of the copy in the data folder, not that of the
    // still in the program folder.
    EXPECT_EQ(tools_.Calls(), QStringList({"plasma-apply-wallpaperimage|" + copy}));
    // The call shows only a path, so the contents are checked in the file itself.
    QFile copied(copy);
    ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
    EXPECT_EQ(copied.readAll(), kTulipBytes);
}

TEST_F(DovrinctlBackgroundTest, WhenNothingWorksItSaysWhatWasTriedAndEndsWithOne)
{
    // Neither a portal nor a tool is set up, so each way the program tries must fail.
    const CtlRun run = Run({QStringLiteral("background"), QStringLiteral("2000-03-10")},
                           QStringLiteral("i3"));

    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, QString());
    // A bare X session asks feh first: the root window is what it shows.
    EXPECT_TRUE(run.err.startsWith(
        "dovrinctl: the desktop background could not be set (desktop: i3): "
        "feh: feh is not installed; the desktop portal: org.freedesktop.DBus.Error.ServiceUnknown"))
        << run.err.toStdString();
    // However many ways were tried, the message stays on one line.
    EXPECT_EQ(run.err.count(u'\n'), 1);
    // Hidden files are listed too, so a copy left under a dotted name would also fail the test.
    EXPECT_EQ(QDir(CopyFolder()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

TEST_F(DovrinctlBackgroundTest, ADeclinedPermissionIsSaidAndNothingElseIsTried)
{
    ASSERT_TRUE(bus_.StartPortal(QStringLiteral("refuse"))) << bus_.Problem().toStdString();
    // With gsettings on PATH there is another way to try, so its not being used follows from the
    // refusal and not from a missing tool.
    tools_.AddGsettings(Keeping::Keeps);

    const CtlRun run = Run({QStringLiteral("background"), QStringLiteral("2000-03-10")},
                           QStringLiteral("GNOME"));

    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, QString());
    EXPECT_EQ(run.err, "dovrinctl: the desktop background was not set, since changing it was "
                       "declined (desktop: GNOME): the desktop portal: declined: the request was "
                       "cancelled (response 1)\n");
    // Only writes are ruled out: a gsettings call that does not begin with set may appear in the
    // list.
    for (const QString& call : tools_.Calls()) {
        EXPECT_FALSE(call.startsWith(QStringLiteral("gsettings|set|"))) << call.toStdString();
    }
    EXPECT_EQ(QDir(CopyFolder()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

TEST_F(DovrinctlBackgroundTest, WithoutADesktopNamedTheMessageSaysSo)
{
    // The empty desktop name leaves XDG_CURRENT_DESKTOP set to an empty value, not removed.
    const CtlRun run = Run({QStringLiteral("background"), QStringLiteral("2000-03-10")}, {});

    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.startsWith(
        "dovrinctl: the desktop background could not be set (no desktop named): "))
        << run.err.toStdString();
}

TEST_F(DovrinctlBackgroundTest, BadDatesAndAMissingFolderAreUsageErrors)
{
    struct Case {
        QStringList arguments;
        QString home;  // empty: the test's program folder
    };
    // 2000 was a leap year, but its February still ended on the 29th. The third case has one date
    // too many. 1899-12-31 and 2101-01-01 lie one day outside the range on either side, and the
    // last case has a good date, so only its folder can be at fault.
    const Case cases[] = {
        {{"background", "2000-02-30"}, {}},
        {{"background", "today"}, {}},
        {{"background", "2000-03-10", "2000-03-11"}, {}},
        // The calendar shows the years 1900 to 2100.
        {{"background", "1899-12-31"}, {}},
        {{"background", "2101-01-01"}, {}},
        {{"background", "0100-03-10"}, {}},
        {{"background", "9999-03-10"}, {}},
        {{"background", "2000-03-10"}, home_.filePath(QStringLiteral("no such folder"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString() + " " + c.home.toStdString());
        const CtlRun run = Run(c.arguments, QStringLiteral("KDE"), c.home);
        // 2 sets a wrong call apart from the 1 that the tests above expect when the desktop could
        // not be set.
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.err.startsWith("dovrinctl: ")) << run.err.toStdString();
        EXPECT_EQ(run.err.count(u'\n'), 1);
    }
    // Nothing was handed to the desktop.
    EXPECT_EQ(tools_.Calls(), QStringList());
}

}  // namespace
