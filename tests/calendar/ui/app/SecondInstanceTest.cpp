// Runs the real program twice: the second copy ends at once, silently, while the first runs on.

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QProcess>
#include <QTemporaryDir>

#include "calendar/ui/app/RunningCopyChannel.h"

#include "tests/support/ui/TestApplication.h"

namespace {

constexpr int kStartTimeoutMs = 30000;

QProcessEnvironment CalendarEnvironment(const QTemporaryDir& home, const QTemporaryDir& runtime)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DOVRIN_HOME"), home.path());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("DOVRIN_REPORT_FIRST_PAINT"), QStringLiteral("1"));
    return environment;
}

// Reads the program's output until its first-paint line or the timeout.
bool WaitForFirstPaint(QProcess& process)
{
    QByteArray output;
    while (!output.contains("dovrin: first paint")) {
        if (!process.waitForReadyRead(kStartTimeoutMs)) return false;
        output += process.readAllStandardOutput();
    }
    return true;
}

TEST(SecondInstanceTest, ASecondStartEndsAtOnceWhileTheFirstRuns)
{
    QTemporaryDir home;
    QTemporaryDir runtime;
    QProcess first;
    first.setProcessEnvironment(CalendarEnvironment(home, runtime));
    first.start(QStringLiteral(DOVRIN_PROGRAM), {});
    ASSERT_TRUE(first.waitForStarted(kStartTimeoutMs));
    ASSERT_TRUE(WaitForFirstPaint(first)) << first.readAllStandardError().toStdString();

    QProcess second;
    second.setProcessEnvironment(CalendarEnvironment(home, runtime));
    second.start(QStringLiteral(DOVRIN_PROGRAM), {});
    ASSERT_TRUE(second.waitForFinished(kStartTimeoutMs));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(second.readAllStandardOutput().isEmpty());
    EXPECT_TRUE(second.readAllStandardError().isEmpty());

    EXPECT_EQ(first.state(), QProcess::Running);
    first.kill();
    first.waitForFinished(kStartTimeoutMs);
}

// The second start's activation token reaches the running copy, which alone has a window to
// bring forward; a request without a token still shows the window.
TEST(SecondInstanceTest, TheRequestCarriesTheSecondStartsActivationToken)
{
    QTemporaryDir runtime;
    const QString path = RunningCopyChannel::PathIn(runtime.path(), QStringLiteral("dovrin"));
    RunningCopyChannel channel;
    ASSERT_TRUE(channel.Listen(path));
    QStringList heard;
    QObject::connect(&channel, &RunningCopyChannel::showWindowRequested,
                     [&](const QString& token) { heard << token; });

    struct Case {
        QString sent;
        QString received;
    };
    const Case cases[] = {
        {QStringLiteral("sway-token-17"), QStringLiteral("sway-token-17")},
        {QString(), QString()},
        {QStringLiteral("two words"), QString()},  // no token of a desktop: the window alone
    };
    for (const Case& c : cases) {
        heard.clear();
        ASSERT_TRUE(RunningCopyChannel::AskToShowWindow(path, c.sent));
        const QDeadlineTimer deadline(kStartTimeoutMs);
        while (heard.isEmpty() && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
        }
        EXPECT_EQ(heard, QStringList{c.received}) << c.sent.toStdString();
    }
}

}  // namespace
