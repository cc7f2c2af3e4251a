// dovrinctl fetch against a stand-in server on the loopback address: a past day's picture
// installed as the calendar installs it, and the exit status for each kind of outcome.

#include <gtest/gtest.h>

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include "calendar/core/media/StillName.h"
#include "tests/calendar/ui/fetch/SourceAnswers.h"
#include "tests/support/CoreTestApplication.h"
#include "tests/support/net/FetchWait.h"
#include "tests/support/net/StandInHttpServer.h"

using namespace fetch_test;

namespace {

// Gives each test its own program folder, settings folder and server. The server lives in the
// test's process, while the program runs as a separate one and learns the address from the
// settings file.
class DovrinctlFetchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The server must listen first, as its address goes into the settings below.
        ASSERT_TRUE(server_.Listen());
        ASSERT_TRUE(QDir(home_.path()).mkpath("Media/Stills"));
        // QSettings writes its changes at the latest when it is destroyed, at the end of SetUp(),
        // so the file is complete before Ctl() starts the program.
        QSettings settings(config_.filePath("dovrin/dovrin.conf"), QSettings::IniFormat);
        for (const char* source : {"wikimedia", "apod", "bing"}) {
            settings.setValue(QStringLiteral("Sources/%1/address").arg(source), server_.Address());
        }
        // bing leads the order but is not turned on here; apod is, and the first test relies on
        // that when it names no source.
        settings.setValue("Sources/order", QStringList{"bing", "apod", "wikimedia"});
        settings.setValue("Sources/apod/enabled", true);
    }

    struct Run {
        int status = -1;
        QJsonObject json;
        QByteArray error;
    };
    // dovrinctl with the stand-in's settings, the event loop running for the stand-in meanwhile.
    Run Ctl(QStringList arguments)
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_CONFIG_HOME", config_.path());
        for (const char* proxy : {"http_proxy", "https_proxy", "HTTPS_PROXY"}) {
            environment.remove(proxy);
        }
        process.setProcessEnvironment(environment);
        // These come after the test's own arguments, so a case that ends in a bare --source is
        // followed by --home, not by the end of the line.
        arguments << "--home" << home_.path();
        process.start(DOVRINCTL, QStringList{"fetch"} + arguments);
        // waitForFinished() would block this thread, and the server with it, while the program
        // waits for an answer.
        EXPECT_TRUE(ProcessEventsUntil([&] { return process.state() == QProcess::NotRunning; }));
        Run run;
        // The exit code means something only after a normal end; a crash gives -1, which no test
        // here expects.
        run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        // Output that is not a JSON object gives an empty object, so the checks on its fields fail
        // instead of crashing.
        run.json = QJsonDocument::fromJson(process.readAllStandardOutput()).object();
        run.error = process.readAllStandardError();
        return run;
    }
    QStringList Stills() const
    {
        return QDir(home_.filePath("Media/Stills")).entryList(QDir::Files | QDir::Hidden);
    }

    QTemporaryDir home_;
    QTemporaryDir config_;
    StandInHttpServer server_;
};

}  // namespace

TEST_F(DovrinctlFetchTest, APastDaysPictureIsInstalledOnceAndTheStatusSaysWhatCameOfIt)
{
    server_.Serve({"/planetary/apod", {{"date", "2020-05-01"}},
                   StandInResponse::Body(ApodAnswer(server_.Address(), "2020-05-01", "image"),
                                         "application/json")});
    server_.Serve("/apod/2020-05-01.jpg", StandInResponse::Body(JpegPicture(), "image/jpeg"));

    // The first source turned on is the default.
    const Run fetched = Ctl({"2020-05-01"});
    // Stops the test here on failure, since everything below reads the output of this run.
    ASSERT_EQ(fetched.status, 0) << fetched.error.toStdString();
    EXPECT_EQ(fetched.json.value("source").toString(), "apod");
    EXPECT_EQ(fetched.json.value("date").toString(), "2020-05-01");
    const QString still = fetched.json.value("still").toString();
    EXPECT_EQ(Stills(), QStringList{still});
    // The file name itself carries the title, link and kind, so decoding it shows what was
    // installed without opening the picture.
    const StillNameFields fields = DecodeStillName(QFile::encodeName(still).toStdString());
    EXPECT_EQ(fields.title, "Spiral galaxy");
    EXPECT_EQ(fields.link, "https://apod.nasa.gov/apod/ap200501.html");
    EXPECT_EQ(fields.kind, AllocationKind::Day);

    // The same day again, now with the source named: nothing new is installed, the status is 1 and
    // the folder keeps its one file.
    const Run again = Ctl({"2020-05-01", "--source", "apod"});
    EXPECT_EQ(again.status, 1);
    // isNull() is false for a missing key, so the program has to print "still" with the value
    // null.
    EXPECT_TRUE(again.json.value("still").isNull());
    EXPECT_EQ(Stills(), QStringList{still});
}

TEST_F(DovrinctlFetchTest, NothingToInstallIsOneAndBadInputOrASourceNotReachedIsTwo)
{
    server_.Serve({"/planetary/apod", {{"date", "2020-05-02"}},
                   StandInResponse::Body(ApodAnswer(server_.Address(), "2020-05-02", "video"),
                                         "application/json")});
    server_.Serve("/w/api.php", StandInResponse::Body("{}", "application/json", 500));
    struct Case {
        QStringList arguments;
        int status;
    };
    // 1 means the request was sound but brought no picture; 2 covers bad input and a source that
    // fails. There is no month 13, flickr is not one of the sources set up here, and the fifth
    // case has one date too many.
    const Case cases[] = {
        {{"2020-05-02", "--source", "apod"}, 1},       // a video without a thumbnail
        {{"2020-05-02", "--source", "wikimedia"}, 2},  // the server fails
        {{"2020-13-01"}, 2},
        {{"2020-05-02", "--source", "flickr"}, 2},
        {{"2020-05-02", "2020-05-03"}, 2},
        {{"2999-01-01"}, 2},  // after today
        {{"2020-05-02", "--source"}, 2},
    };
    for (const Case& c : cases) {
        const Run run = Ctl(c.arguments);
        EXPECT_EQ(run.status, c.status) << c.arguments.join(' ').toStdString();
        // Only status 2 has to come with a message on standard error; for 1 this test makes no
        // demand.
        if (c.status == 2) {
            EXPECT_FALSE(run.error.isEmpty()) << c.arguments.join(' ').toStdString();
        }
    }
    // Checked once after all the cases: none of them may leave a file behind, not even a hidden
    // one.
    EXPECT_TRUE(Stills().isEmpty());
}
