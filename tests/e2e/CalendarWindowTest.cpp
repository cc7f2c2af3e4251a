// The real calendar on a real X server (Xvfb): its window for today with the day's picture in
// the frame, a second copy that ends at once, and Escape that closes it and writes Dovrin.db.

#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QImage>
#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <array>

#include "platform/ui/DialogUnits.h"
#include "resources/layouts/CalendarMainLayout.h"
#include "tests/calendar/ui/mainwindow/CalendarTestFolder.h"
#include "tests/support/EndToEnd.h"

using namespace calendar_test;

namespace {

constexpr int kTimeoutMs = 30000;
// The two colours lie at least 40 apart in each channel, more than the tolerance of 16 in the
// pixel check, so the unallocated picture cannot pass for today's: green 160 accepts 144 to 176,
// and the other colour has 120.
const QColor kTodaysColour(20, 160, 90);
const QColor kOtherColour(230, 120, 20);

// The window title for a date: " March 5, 2000".
QString TitleFor(const QDate& date)
{
    // The names are fixed in English, whatever the locale of the test run. The date must be valid,
    // since month() counts from 1 and gives 0 for an invalid date.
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
        // Xvfb picks a free display itself and writes its number to descriptor 1, its standard
        // output, so tests running side by side do not fight over a fixed number.
        server_.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"),
                                               QStringLiteral("-screen"), QStringLiteral("0"),
                                               QStringLiteral("1024x768x24"),
                                               QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                                               QStringLiteral("-noreset")});
        if (!server_.waitForStarted(kTimeoutMs)) return false;
        QByteArray number;
        // The number may arrive in pieces, and the line feed shows that it is whole: "1" could be
        // the start of "12". The output 12 with its line feed becomes the display ":12".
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

// Gives each test its own X server, runtime folder and program folder, so it shares neither
// display nor data file with the user's session. The server is declared first and is therefore
// destroyed last.
class CalendarOnX : public ::testing::Test {
protected:
    void SetUp() override
    {
        DOVRIN_REQUIRE_TOOLS("Xvfb", "xdotool", "import");
        ASSERT_TRUE(x_.Start());
        // The date is read once, so that the still's name, the window title and the generator's
        // argument mean the same day.
        const QDate today = QDate::currentDate();
        today_ = today;
        folder_.AddStill(DayStillName("Green", today.year(), today.month(), today.day()),
                         kTodaysColour);
        folder_.AddStill(UnallocatedStillName("Orange"), kOtherColour);
    }

    QProcessEnvironment Environment() const
    {
        // Starts from the system's environment, because PATH is still needed to find the tools.
        // The settings inserted here point the calendar and the tools at the test's own display
        // and folders; without the xcb platform Qt might pick another one, such as Wayland, where
        // xdotool would not find the window.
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
        // A tool that did not start or did not end in time leaves ok false; its exit code counts
        // only when it finished.
        const bool finished = process.waitForFinished(kTimeoutMs);
        if (!finished) process.kill();
        if (ok) *ok = finished && process.exitCode() == 0;
        return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
    }

    // Finds the calendar's window by its title, today's date; empty when it does not show.
    QString FindWindow(const QProcessEnvironment& environment) const
    {
        QProcess search;
        search.setProcessEnvironment(environment);
        // With --sync xdotool waits until a matching window appears, which may not happen, so
        // timeout ends it after 30 seconds. The wait below allows 5 more, so that timeout's own
        // exit code arrives. The ^ and $ keep out titles that merely contain the date.
        search.start(QStringLiteral("timeout"),
                     {QString::number(kTimeoutMs / 1000), QStringLiteral("xdotool"),
                      QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--name"),
                      QLatin1Char('^') + TitleFor(today_) + '$'});
        if (!search.waitForFinished(kTimeoutMs + 5000) || search.exitCode() != 0) return {};
        return QString::fromLocal8Bit(search.readAllStandardOutput())
            .section(QLatin1Char('\n'), 0, 0);
    }

    bool WaitForFirstPaint(QProcess& calendar) const
    {
        // The output is gathered across reads because the marker may be split between two of them.
        // A calendar that ends or stays silent for the time limit gives false.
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
    // A window can have its title before its content is drawn, so the picture is grabbed after the
    // first paint.
    ASSERT_TRUE(WaitForFirstPaint(calendar));

    // The picture frame (dialog units 6,0 220x154) holds today's allocated picture.
    const QString shotPath = QDir::current().filePath(QStringLiteral("calendar-window.png"));
    bool shot = false;
    Run(QStringLiteral("import"), {QStringLiteral("-display"), x_.Display(),
                                   QStringLiteral("-window"), window, shotPath},
        &shot);
    ASSERT_TRUE(shot);
    const QImage image(shotPath);
    // The points below are fixed pixels and are meant for a window of this size.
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
    // This copy also runs with DOVRIN_REPORT_FIRST_PAINT set, so empty output shows that it ended
    // without reporting a paint.
    EXPECT_TRUE(second.readAllStandardOutput().isEmpty());
    EXPECT_EQ(calendar.state(), QProcess::Running);

    // Escape closes the window; the run ends and writes the data file.
    const QString dataFile = QString::fromStdString(folder_.DataFilePath());
    // The file must be missing now, otherwise its presence after the run would prove nothing.
    EXPECT_FALSE(QFile::exists(dataFile));
    bool focused = false;
    // No window manager is started on this server, so the focus is set by hand; the key sent next
    // goes to the focused window.
    Run(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), window},
        &focused);
    EXPECT_TRUE(focused);
    Run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Escape")});
    ASSERT_TRUE(calendar.waitForFinished(kTimeoutMs));
    EXPECT_EQ(calendar.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(calendar.exitCode(), 0);
    EXPECT_TRUE(QFile::exists(dataFile));
}

// A point inside control `id` of the main window, `dx` pixels from its left edge, as
// "x y" window coordinates for xdotool.
QStringList PointIn(int id, int dx)
{
    // The id must name a row of the layout. Its dialog units are converted to pixels, x counts
    // from the left edge and y is the middle, so a left edge at 300 with dx 4 gives x 304.
    const DialogControl* row = CalendarMainLayout::kLayout.Find(id);
    const QRect rect = DluRect(row->x, row->y, row->width, row->height);
    return {QString::number(rect.left() + dx), QString::number(rect.center().y())};
}

void WriteScript(const QString& path, const QString& body)
{
    QFile script(path);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(("#!/bin/sh\n" + body + "\n").toUtf8());
    // Closing writes out the buffer and must come before the script is run, as Linux refuses to
    // execute a file that is open for writing.
    script.close();
    ASSERT_TRUE(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

QString ReadText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The demo's pictures link to "pictures.htm", a page of the Html folder. The desktop's opener
// cannot find it under that name, so the click ends in the browser with the Html folder's page.
TEST_F(CalendarOnX, ARelativePictureLinkOpensTheHtmlFoldersPageInTheBrowser)
{
    QTemporaryDir demo;
    QProcess generator;
    generator.start(QStringLiteral(DOVRIN_DEMO_PROGRAM),
                    {demo.path(), QStringLiteral("--today"), today_.toString(Qt::ISODate)});
    ASSERT_TRUE(generator.waitForFinished(kTimeoutMs * 4));
    ASSERT_EQ(generator.exitCode(), 0) << generator.readAllStandardError().constData();
    const QString html = demo.path() + QStringLiteral("/Media/Html/");
    ASSERT_TRUE(QFile::exists(html + QStringLiteral("pictures.htm")));

    // Stand-ins that write down what they were asked to open; no default browser is set.
    QTemporaryDir bin;
    const QString opened = bin.path() + QStringLiteral("/opener-got");
    const QString browsed = bin.path() + QStringLiteral("/browser-got");
    // QString::arg replaces %1 and leaves %s and $1 to the shell. No line feed is written, so the
    // text can be compared exactly.
    WriteScript(bin.path() + QStringLiteral("/xdg-open"),
                QStringLiteral("printf '%s' \"$1\" > '%1'").arg(opened));
    // Written under another name and then renamed, the file appears with its whole content; the
    // loop below waits just for its existence.
    WriteScript(bin.path() + QStringLiteral("/dovrin-test-browser"),
                QStringLiteral("printf '%s' \"$1\" > '%1.part' && mv '%1.part' '%1'").arg(browsed));
    WriteScript(bin.path() + QStringLiteral("/xdg-settings"), QStringLiteral("exit 1"));

    QProcessEnvironment environment = Environment();
    environment.insert(QStringLiteral("DOVRIN_HOME"), demo.path() + QLatin1Char('/'));
    environment.insert(QStringLiteral("PATH"),
                       bin.path() + QLatin1Char(':') + environment.value(QStringLiteral("PATH")));
    environment.insert(QStringLiteral("BROWSER"), QStringLiteral("dovrin-test-browser"));
    QProcess calendar;
    calendar.setProcessEnvironment(environment);
    calendar.start(QStringLiteral(DOVRIN_PROGRAM), {});
    ASSERT_TRUE(calendar.waitForStarted(kTimeoutMs));
    const QString window = FindWindow(environment);
    ASSERT_FALSE(window.isEmpty()) << "no window titled" << TitleFor(today_).toStdString();
    ASSERT_TRUE(WaitForFirstPaint(calendar));

    // NOTES opens the side panel with the picture's link; then the link itself is clicked.
    const auto click = [&](const QStringList& point) {
        bool clicked = false;
        // With --window the coordinates count from the window's corner, as PointIn gives them.
        // Move and click go in one call, in that order.
        Run(QStringLiteral("xdotool"),
            QStringList{QStringLiteral("mousemove"), QStringLiteral("--window"), window} + point +
                QStringList{QStringLiteral("click"), QStringLiteral("1")},
            &clicked);
        return clicked;
    };
    ASSERT_TRUE(click(PointIn(CalendarIds::kNotesButton, 20)));
    // The window widens to the right for the panel.
    const auto width = [&] {
        // From "Geometry: 351x470" the sections below take 351. Output without a geometry gives 0,
        // which keeps the loop waiting.
        const QString geometry =
            Run(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"), window});
        return geometry.section(QStringLiteral("Geometry: "), 1)
            .section(QLatin1Char('x'), 0, 0)
            .toInt();
    };
    const QDeadlineTimer panelDeadline(kTimeoutMs);
    // The link lies in the part that opens to the right, so a click before the window has widened
    // would miss it.
    while (width() <= DluToPixelsX(CalendarMainLayout::kWidth)) {
        ASSERT_FALSE(panelDeadline.hasExpired()) << "the side panel did not open";
        QThread::msleep(50);
    }
    ASSERT_TRUE(click(PointIn(CalendarIds::kPictureLink, 4)));

    const QDeadlineTimer browserDeadline(kTimeoutMs);
    // The browser runs as a process of its own, so its file is awaited rather than expected at
    // once.
    while (!QFile::exists(browsed)) {
        ASSERT_FALSE(browserDeadline.hasExpired()) << "the browser was not started";
        QThread::msleep(50);
    }
    EXPECT_EQ(ReadText(browsed), html + QStringLiteral("pictures.htm"));
    EXPECT_FALSE(QFile::exists(opened))
        << "the opener was asked for " << ReadText(opened).toStdString();
    EXPECT_EQ(calendar.state(), QProcess::Running);
    calendar.kill();
    calendar.waitForFinished(kTimeoutMs);
}

}  // namespace
