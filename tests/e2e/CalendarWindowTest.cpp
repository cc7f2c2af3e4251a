// The real calendar on a real X server (Xvfb): its window for today with the day's picture in
// the frame, a second copy that ends at once, and Escape that closes it and writes Dovrin.db.

#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <array>

#include "tests/mainwindow/CalendarTestFolder.h"

using namespace calendar_test;

namespace {

constexpr int kTimeoutMs = 30000;
const QColor kTodaysColour(20, 160, 90);
const QColor kOtherColour(230, 120, 20);

// The window title for a date: " March 5, 2000".
QString TitleFor(const QDate& date)
{
    static const std::array<const char*, 12> months{
        "January", "February", "March",     "April",   "May",      "June",
        "July",    "August",   "September", "October", "November", "December"};
    return QStringLiteral(" %1 %2, %3")
        .arg(QString::fromLatin1(months[static_cast<std::size_t>(date.month() - 1)]))
        .arg(date.day())
        .arg(date.year());
}

// An X server on a free display, ended with the test.
class XServer {
public:
    bool Start()
    {
        server_.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"),
                                               QStringLiteral("-screen"), QStringLiteral("0"),
                                               QStringLiteral("1024x768x24"),
                                               QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        if (!server_.waitForStarted(kTimeoutMs)) return false;
        QByteArray number;
        while (!number.contains('\n')) {
            if (!server_.waitForReadyRead(kTimeoutMs)) return false;
            number += server_.readAllStandardOutput();
        }
        display_ = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
        return true;
    }
    ~XServer()
    {
        server_.terminate();
        if (!server_.waitForFinished(kTimeoutMs)) server_.kill();
    }
    const QString& Display() const { return display_; }

private:
    QProcess server_;
    QString display_;
};

class CalendarOnX : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* tool : {"Xvfb", "xdotool", "import"}) {
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
                GTEST_SKIP() << tool << " is not installed (tools/install-deps.sh)";
            }
        }
        ASSERT_TRUE(x_.Start());
        const QDate today = QDate::currentDate();
        today_ = today;
        folder_.AddStill(DayStillName("Green", today.year(), today.month(), today.day()),
                         kTodaysColour);
        folder_.AddStill(UnallocatedStillName("Orange"), kOtherColour);
    }

    QProcessEnvironment Environment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), x_.Display());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("DOVRIN_HOME"), QString::fromStdString(folder_.Program()));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_.path());
        environment.insert(QStringLiteral("DOVRIN_REPORT_FIRST_PAINT"), QStringLiteral("1"));
        return environment;
    }

    // Runs a tool to its end; its standard output.
    QString Run(const QString& program, const QStringList& arguments, bool* ok = nullptr) const
    {
        QProcess process;
        process.setProcessEnvironment(Environment());
        process.start(program, arguments);
        const bool finished = process.waitForFinished(kTimeoutMs);
        if (!finished) process.kill();
        if (ok) *ok = finished && process.exitCode() == 0;
        return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
    }

    bool WaitForFirstPaint(QProcess& calendar) const
    {
        QByteArray output;
        while (!output.contains("dovrin: first paint")) {
            if (!calendar.waitForReadyRead(kTimeoutMs)) return false;
            output += calendar.readAllStandardOutput();
        }
        return true;
    }

    XServer x_;
    QTemporaryDir runtime_;
    CalendarTestFolder folder_;
    QDate today_;
};

TEST_F(CalendarOnX, ShowsTodaysPictureRefusesASecondCopyAndSavesOnEscape)
{
    QProcess calendar;
    calendar.setProcessEnvironment(Environment());
    calendar.start(QStringLiteral(DOVRIN_PROGRAM), {});
    ASSERT_TRUE(calendar.waitForStarted(kTimeoutMs));

    // The window is found by its title, today's date.
    bool found = false;
    const QString window = Run(QStringLiteral("timeout"),
                               {QString::number(kTimeoutMs / 1000), QStringLiteral("xdotool"),
                                QStringLiteral("search"), QStringLiteral("--sync"),
                                QStringLiteral("--name"), QLatin1Char('^') + TitleFor(today_) + '$'},
                               &found)
                               .section(QLatin1Char('\n'), 0, 0);
    ASSERT_TRUE(found) << "no window titled" << TitleFor(today_).toStdString();
    ASSERT_TRUE(WaitForFirstPaint(calendar));

    // The picture frame (dialog units 6,0 220x154) holds today's allocated picture.
    const QString shotPath = QDir::current().filePath(QStringLiteral("calendar-window.png"));
    bool shot = false;
    Run(QStringLiteral("import"), {QStringLiteral("-display"), x_.Display(),
                                   QStringLiteral("-window"), window, shotPath},
        &shot);
    ASSERT_TRUE(shot);
    const QImage image(shotPath);
    ASSERT_EQ(image.size(), QSize(351, 470));
    for (const QPoint point : {QPoint(174, 125), QPoint(60, 60), QPoint(300, 200)}) {
        const QColor colour = image.pixelColor(point);
        EXPECT_NEAR(colour.red(), kTodaysColour.red(), 16) << point.x() << "," << point.y();
        EXPECT_NEAR(colour.green(), kTodaysColour.green(), 16) << point.x() << "," << point.y();
        EXPECT_NEAR(colour.blue(), kTodaysColour.blue(), 16) << point.x() << "," << point.y();
    }

    // A second copy ends at once while the first runs.
    QProcess second;
    second.setProcessEnvironment(Environment());
    second.start(QStringLiteral(DOVRIN_PROGRAM), {});
    ASSERT_TRUE(second.waitForFinished(kTimeoutMs));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(second.readAllStandardOutput().isEmpty());
    EXPECT_EQ(calendar.state(), QProcess::Running);

    // Escape closes the window; the run ends and writes the data file.
    const QString dataFile = QString::fromStdString(folder_.DataFilePath());
    EXPECT_FALSE(QFile::exists(dataFile));
    bool focused = false;
    Run(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), window},
        &focused);
    EXPECT_TRUE(focused);
    Run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Escape")});
    ASSERT_TRUE(calendar.waitForFinished(kTimeoutMs));
    EXPECT_EQ(calendar.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(calendar.exitCode(), 0);
    EXPECT_TRUE(QFile::exists(dataFile));
}

}  // namespace
