// The desktop portal's way on a private session bus with the stand-in portal: what it is given,
// a declined permission, the time limit, and the copies a desktop setting still names when the
// portal took the new one.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <memory>

#include "platform/desktop/PortalBackground.h"
#include "tests/platform/desktop/BackgroundFixture.h"
#include "tests/platform/desktop/PrivateSessionBus.h"
#include "tests/support/EndToEnd.h"

using namespace desktop_test;

namespace {

class PortalTest : public DesktopBackgroundTest {
protected:
    void SetUp() override
    {
        DOVRIN_REQUIRE_TOOLS("dbus-daemon");
        DesktopBackgroundTest::SetUp();
        StartBus();
        // GNOME asks the portal first; where it does not set it, gsettings does.
        environment_.currentDesktop = QStringLiteral("GNOME");
        tools_.AddGsettings(Keeping::Keeps);
    }

    // Also called inside a test to start over: replacing bus_ ends the former daemon and portal
    // and drops their record folder, so calls are numbered from 1 again. The environment needs the
    // new connection, as the former one is disconnected with its bus.
    void StartBus()
    {
        bus_ = std::make_unique<PrivateSessionBus>();
        ASSERT_TRUE(bus_->IsUp()) << bus_->Problem().toStdString();
        environment_.sessionBus = bus_->Connect();
        ASSERT_TRUE(environment_.sessionBus->isConnected());
    }
    void StartPortal(const char* answer)
    {
        ASSERT_TRUE(bus_->StartPortal(QString::fromLatin1(answer))) << bus_->Problem().toStdString();
    }

    std::unique_ptr<PrivateSessionBus> bus_;
};

TEST_F(PortalTest, ThePortalGetsTheCopyAsAnOpenFileForTheBackgroundOnly)
{
    StartPortal("success");

    const DesktopBackgroundResult result = Set({}, QStringLiteral("x11:4a00007"));

    EXPECT_TRUE(result.set);
    EXPECT_EQ(result.wayId, QStringLiteral("portal"));
    EXPECT_EQ(result.wayName, QStringLiteral("the desktop portal"));
    EXPECT_TRUE(result.failures.empty());
    EXPECT_EQ(Changes(tools_.Calls()), QStringList());
    ASSERT_EQ(bus_->RecordedCalls(), 1);
    EXPECT_EQ(bus_->RecordedBytes(1), PictureBytes());
    // RecordedCall() sorts the lines, so handle_token comes first, ahead of parent_window, set-on
    // and show-preview. Only the token's beginning is fixed here.
    const QStringList call = bus_->RecordedCall(1);
    ASSERT_EQ(call.size(), 4);
    EXPECT_TRUE(call[0].startsWith(QStringLiteral("handle_token=dovrin"))) << call[0].toStdString();
    EXPECT_EQ(call.mid(1), QStringList({"parent_window=x11:4a00007", "set-on=background",
                                        "show-preview=false"}));
    EXPECT_EQ(FilesInCopyFolder(), QStringList({"dovrin-20260115-093000.jpg"}));
}

TEST_F(PortalTest, APortalThatFailsFallsThroughToTheDesktopsTool)
{
    struct Case {
        const char* answer;  // nullptr: no portal on the bus
        const char* reason;
    };
    // A reason begins with the D-Bus error's name. With no portal the bus itself answers
    // ServiceUnknown, because its configuration activates no services; only the start is compared,
    // which leaves the wording after it open.
    const Case cases[] = {
        {"error", "org.freedesktop.portal.Error.Failed: the stand-in portal refuses"},
        {nullptr, "org.freedesktop.DBus.Error.ServiceUnknown"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer ? c.answer : "no portal");
        StartBus();
        if (c.answer) StartPortal(c.answer);

        const DesktopBackgroundResult result = Set();

        EXPECT_TRUE(result.set);
        EXPECT_EQ(result.wayId, QStringLiteral("gnome"));
        ASSERT_EQ(FailedWays(result), QStringList({"portal"}));
        EXPECT_TRUE(result.failures[0].reason.startsWith(QString::fromLatin1(c.reason)))
            << result.failures[0].reason.toStdString();
        EXPECT_FALSE(result.declined);
        EXPECT_EQ(bus_->RecordedCalls(), c.answer ? 1 : 0);
    }
}

TEST_F(PortalTest, ADeclinedPermissionIsRespected)
{
    struct Case {
        const char* answer;
        const char* reason;
    };
    // Both answers arrive as a Response signal after the call itself succeeded. They end the
    // search for a way, unlike the D-Bus errors above, after which gsettings gets its turn.
    const Case cases[] = {
        {"refuse", "declined: the request was cancelled (response 1)"},
        {"fail", "declined: changing the background was not allowed (response 2)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        StartBus();
        StartPortal(c.answer);

        const DesktopBackgroundResult result = Set();

        EXPECT_FALSE(result.set);
        EXPECT_TRUE(result.declined);
        ASSERT_EQ(FailedWays(result), QStringList({"portal"}));
        EXPECT_EQ(result.failures[0].reason, QString::fromLatin1(c.reason));
        // No other way behind the user's back.
        EXPECT_EQ(Changes(tools_.Calls()), QStringList());
        // The copy made for the portal must not outlive the refusal.
        EXPECT_EQ(FilesInCopyFolder(), QStringList());
    }
}

TEST_F(PortalTest, APortalThatNeverAnswersFailsAtTheTimeLimitAndItsRequestIsClosed)
{
    StartPortal("silent");
    // A limit of no time at all: the timer fires at the first turn of the event loop.
    PortalBackground portal(*environment_.sessionBus, {}, 0);
    std::optional<WayAnswer> answer;
    QEventLoop loop;
    portal.Apply(Still(), [&](const WayAnswer& given) {
        answer = given;
        loop.quit();
    });
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);  // a guard, not a wait
    // A quit() before exec() has no effect, so if Apply() had already called back, entering the
    // loop would last until the guard fires.
    if (!answer) loop.exec();

    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->failure.value_or(QString()),
              QStringLiteral("the portal did not answer within 0 s"));
    EXPECT_FALSE(answer->declined);
    // The stand-in hears the call and then the Close: waited for, with a guard.
    const auto closed = [this] {
        const QString token = bus_->RecordedCall(1).value(0).section(u'=', 1);
        return !token.isEmpty() &&
               QFile::exists(bus_->RecordFolder() + u'/' + token + QStringLiteral(".closed"));
    };
    QElapsedTimer guard;
    guard.start();
    while (!closed() && guard.elapsed() < 30000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    EXPECT_TRUE(closed());
}

TEST_F(PortalTest, ACopyADesktopSettingStillNamesStaysWhenThePortalTookTheNewOne)
{
    struct Case {
        const char* currentDesktop;
        std::function<void(const StandInTools&)> add;
        QStringList kept;
    };
    const QString named = QStringLiteral("dovrin-20260114-000003.jpg");
    const Case cases[] = {
        // Xfce's tool failed (its daemon refused the change), and its backdrops still name the
        // copy of the day before, which stays; the one named by nothing goes.
        {"XFCE",
         [&](const StandInTools& tools) {
             // Only calls with "-s" fail; listing and reading still work, so the old names can be
             // found.
             tools.AddXfconfQuery(Keeping::Keeps, kXfceListing, QStringLiteral("-s"));
             for (const char* property : {"/backdrop/screen0/monitorHDMI-1/workspace0/last-image",
                                          "/backdrop/screen0/monitorHDMI-1/workspace1/last-image",
                                          "/backdrop/screen0/monitoreDP-1/workspace0/last-image"}) {
                 tools.SetXfceProperty(QString::fromLatin1(property),
                                       CopyFolder() + u'/' + named);
             }
         },
         {named, "dovrin-20260115-093000.jpg"}},
        // sway's tool failed, and what sway shows cannot be asked: every copy stays.
        {"sway",
         [](const StandInTools& tools) {
             // Every swaymsg call ends with status 2, a query as much as a change.
             tools.Add({QStringLiteral("swaymsg"), 2, "", "Error: unknown output"});
         },
         {"dovrin-20260113-000004.jpg", named, "dovrin-20260115-093000.jpg"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.currentDesktop);
        StartBus();
        StartPortal("success");
        // The copy folder is shared by the cases, so what the former one left must go before the
        // earlier copies are laid out.
        QDir(CopyFolder()).removeRecursively();
        AddEarlierCopies({"dovrin-20260113-000004.jpg", named});
        // Its folder is the search path and is deleted at the end of each turn, so it has to live
        // until Set() has returned.
        StandInTools tools;
        c.add(tools);
        environment_.searchPath = tools.SearchPath();
        environment_.currentDesktop = QString::fromLatin1(c.currentDesktop);

        const DesktopBackgroundResult result = Set();

        ASSERT_TRUE(result.set) << DescribeFailures(result).toStdString();
        EXPECT_EQ(result.wayId, QStringLiteral("portal"));
        // One failure beside a portal success shows that the desktop's own tool was tried and
        // failed first.
        EXPECT_EQ(FailedWays(result).size(), 1);
        EXPECT_EQ(FilesInCopyFolder(), c.kept);
    }
}

TEST(PortalParentWindow, IsTheX11WindowInHexadecimalElseNothing)
{
    // The number is written in lower-case hexadecimal without "0x": 77594631 becomes 4a00007. A
    // zero window or a platform other than xcb gives an empty string.
    EXPECT_EQ(PortalBackground::ParentWindow(QStringLiteral("xcb"), 0x4a00007),
              QStringLiteral("x11:4a00007"));
    EXPECT_EQ(PortalBackground::ParentWindow(QStringLiteral("xcb"), 0), QString());
    EXPECT_EQ(PortalBackground::ParentWindow(QStringLiteral("wayland"), 7), QString());
    EXPECT_EQ(PortalBackground::ParentWindow(QStringLiteral("offscreen"), 7), QString());
}

TEST(PortalRequestPath, IsTheSenderWithoutColonAndDotsAndTheToken)
{
    EXPECT_EQ(PortalBackground::RequestPath(QStringLiteral(":1.42"), QStringLiteral("dovrin7")),
              QStringLiteral("/org/freedesktop/portal/desktop/request/1_42/dovrin7"));
}

}  // namespace
