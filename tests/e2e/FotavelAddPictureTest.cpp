// The real fotavel under Xvfb, driven with xdotool: a picture picked in the file dialog is added
// with " day " for 2 May 2000, lands in Media/Stills under its encoded name, leaves New Stills,
// and dovrinctl (the calendar's own choice at start-up) names it for that day and no other.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "platform/ui/DialogUnits.h"
#include "resources/ResourceIds.h"
#include "resources/layouts/AdderMainLayout.h"
#include "tests/support/EndToEnd.h"

namespace {

struct ProgramRun {
    int exitCode = -1;
    QByteArray output;
    QByteArray errors;
};

ProgramRun RunProgram(const QString& program, const QStringList& arguments,
               const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(120000)) << program.toStdString() << " did not finish";
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput(), process.readAllStandardError()};
}

// The centre of control `id` of the adder's window, as "x,y" in window coordinates.
QString Centre(int id, int dx = -1)
{
    const DialogControl* row = AdderMainLayout::kLayout.Find(id);
    const QRect rect = DluRect(row->x, row->y, row->width, row->height);
    const QPoint point = dx < 0 ? rect.center() : QPoint(rect.left() + dx, rect.center().y());
    return QStringLiteral("%1,%2").arg(point.x()).arg(point.y());
}

QString Show(const QString& home, const char* day)
{
    const ProgramRun run = RunProgram(DOVRINCTL_PROGRAM, {"show", day, "--home", home});
    EXPECT_EQ(run.exitCode, 0) << run.errors.constData();
    return QString::fromUtf8(run.output);
}

TEST(FotavelEndToEnd, AddsADayPictureThatTheCalendarFinds)
{
    DOVRIN_REQUIRE_TOOLS("xdotool", "Xvfb", "import", "compare");
    QTemporaryDir folder;
    const QString home = folder.path() + "/";
    for (const char* media : {"Media/Stills", "Media/New Stills", "Media/Html"}) {
        ASSERT_TRUE(QDir(home).mkpath(media));
    }
    QImage picture(320, 240, QImage::Format_RGB32);
    picture.fill(Qt::darkYellow);
    const QString picked = home + "Media/New Stills/Beach Day.jpg";
    ASSERT_TRUE(picture.save(picked, "JPG"));
    ASSERT_TRUE(picture.save(home + "Media/New Stills/Default.jpg", "JPG"));

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DOVRIN_HOME", home);
    environment.insert("TZ", "UTC");
    environment.remove("QT_QPA_PLATFORM");
    const ProgramRun driven = RunProgram(
        "bash",
        {FOTAVEL_DRIVER_SCRIPT, FOTAVEL_PROGRAM, picked,
         "02052000", Centre(AdderIds::kPickButton), Centre(AdderIds::kDayRadio, 6),
         Centre(AdderIds::kBeginPicker, 6), Centre(AdderIds::kAddButton)},
        environment);
    ASSERT_EQ(driven.exitCode, 0) << driven.errors.constData();

    EXPECT_FALSE(QFile::exists(picked)) << "the picture is moved, not copied";
    const QStringList stills = QDir(home + "Media/Stills").entryList(QDir::Files | QDir::Hidden);
    ASSERT_EQ(stills.size(), 1) << stills.join(' ').toStdString();
    // " day " with the begin date's time of day kept: 2 May 2000 (UTC) as begin and end day.
    EXPECT_TRUE(stills[0] == "^Beach Day^^^2957225600-957225600^0" ||
                stills[0] == "^Beach Day^^^2957225600^0")
        << stills[0].toStdString();

    EXPECT_TRUE(Show(home, "2000-05-02").contains("\"still\":\"" + stills[0] + "\""))
        << Show(home, "2000-05-02").toStdString();
    EXPECT_FALSE(Show(home, "2000-05-03").contains("Beach Day"));
}

}  // namespace
