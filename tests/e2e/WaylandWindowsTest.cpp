// The calendar's and the adder's windows as clients of a real Wayland compositor: sway, headless,
// started by calendar_wayland.sh, which runs this program as one of its clients
// (QT_QPA_PLATFORM=wayland). Input is given in-process, as Qt's own events; what the user would
// see is read from the compositor: its window tree (swaymsg) and its screenshots (grim).

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDebug>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QThread>
#include <QWindow>

#include <functional>
#include <memory>
#include <optional>

#include "adder/CPictureAdderDlg.h"
#include "calendar/ui/app/CCalendarApp.h"
#include "calendar/ui/controls/CMonthPicker.h"
#include "calendar/ui/mainwindow/CCalendarDlg.h"
#include "calendar/ui/options/COptionsDialog.h"
#include "platform/base/Clock.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ShellOpen.h"
#include "resources/ResourceIds.h"
#include "tests/calendar/ui/mainwindow/CalendarTestFolder.h"
#include "tests/support/core/ScopedClockOverride.h"
#include "tests/support/ui/ScopedMessageBoxResponder.h"
#include "tests/support/ui/ScopedShellRecorder.h"
#include "tests/support/ui/WindowProbes.h"

namespace {

using namespace calendar_test;

// Handles events until `condition` holds, for up to `seconds`.
bool WaitUntil(const std::function<bool()>& condition, int seconds = 10)
{
    const QDeadlineTimer deadline(seconds * 1000);
    while (!condition()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(20);
    }
    return true;
}

QByteArray Run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(10000) || process.exitCode() != 0) return {};
    return process.readAllStandardOutput();
}

// The content rectangle, in output pixels, of the compositor's window titled `title`.
std::optional<QRect> FindWindow(const QJsonObject& node, const QString& title)
{
    if (node.value("name").toString() == title && node.contains("window_rect")) {
        const QJsonObject rect = node.value("rect").toObject();
        const QJsonObject content = node.value("window_rect").toObject();
        return QRect(rect.value("x").toInt() + content.value("x").toInt(),
                     rect.value("y").toInt() + content.value("y").toInt(),
                     content.value("width").toInt(), content.value("height").toInt());
    }
    for (const char* children : {"nodes", "floating_nodes"}) {
        for (const QJsonValue child : node.value(children).toArray()) {
            if (auto found = FindWindow(child.toObject(), title)) return found;
        }
    }
    return std::nullopt;
}

std::optional<QRect> CompositorWindow(const QString& title)
{
    const QJsonDocument tree =
        QJsonDocument::fromJson(Run("swaymsg", {"-r", "-t", "get_tree"}));
    return FindWindow(tree.object(), title);
}

QImage Screenshot()
{
    return QImage::fromData(Run("grim", {"-t", "png", "-"}), "PNG").convertToFormat(QImage::Format_RGB32);
}

// The share of the pixels of `shown` that differ from `expected` by more than a little.
double Difference(const QImage& shown, const QImage& expected)
{
    if (shown.size() != expected.size() || expected.isNull()) return 1.0;
    qint64 differing = 0;
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            const QColor a(shown.pixel(x, y));
            const QColor b(expected.pixel(x, y));
            if (std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
                    std::abs(a.blue() - b.blue()) > 24) {
                ++differing;
            }
        }
    }
    return static_cast<double>(differing) / (expected.width() * expected.height());
}

// Whether the screen shows `popup` with its top-left corner at `place` (output pixels).
bool ScreenShows(QWidget& popup, const QPoint& place)
{
    const QImage expected = popup.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage screen = Screenshot();
    const QImage shown = screen.copy(QRect(place, expected.size()));
    const bool same = Difference(shown, expected) < 0.05;
    if (!same && qEnvironmentVariableIsSet("DOVRIN_WAYLAND_DEBUG")) {
        const QString folder = qEnvironmentVariable("DOVRIN_WAYLAND_DEBUG");
        screen.save(folder + "/screen.png");
        expected.save(folder + "/expected.png");
        qWarning() << "expected at" << place << "popup at" << popup.pos() << popup.windowHandle()->position();
    }
    return same;
}

// Counts the key releases the program receives.
class KeyReleases : public QObject {
public:
    KeyReleases() { qApp->installEventFilter(this); }
    int Count() const { return count_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyRelease) ++count_;
        return QObject::eventFilter(watched, event);
    }

private:
    int count_ = 0;
};

// The compositor's virtual keyboard (wtype), kept while the object lives: one key pressed on it
// reaches the focused window. A popup opens as an xdg_popup only after an input event of the
// user's, whose serial the compositor grabs for; and the keyboard stays, since a keyboard that
// goes takes the focus with it, which closes an open popup.
class VirtualKeyboard {
public:
    // False when no key reached the window.
    bool PressShift()
    {
        KeyReleases releases;
        // The keyboard is there a while before its key, so that the window binds it first.
        wtype_.start("wtype", {"-s", "1000", "-k", "Shift_L", "-s", "600000"});
        return WaitUntil([&] { return releases.Count() > 0; });
    }
    ~VirtualKeyboard()
    {
        wtype_.kill();
        wtype_.waitForFinished(5000);
    }

private:
    QProcess wtype_;
};

class WaylandWindowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::platformName(), "wayland");
        CCalendarApp::SetEnglishLocale();
    }

    // The calendar as the program starts it on the pinned day, shown by the compositor.
    void StartCalendar()
    {
        folder_.AddStill(DayStillName("Today", 2026, 12, 31), QColor(0xE0, 0x20, 0x20), {1280, 960});
        folder_.AddStill(UnallocatedStillName("Spare"), QColor(0x20, 0x40, 0xE0));
        app_ = std::make_unique<CCalendarApp>(folder_.Folders());
        app_->LoadDayIcon();
        app_->ReadCommandLine({"dovrin"});
        window_ = std::make_unique<CCalendarDlg>(*app_);
        window_->show();
        ASSERT_TRUE(WaitUntil([&] { return CompositorWindow(window_->windowTitle()).has_value(); }))
            << "the compositor shows no window titled " << window_->windowTitle().toStdString();
    }
    QRect Shown() { return CompositorWindow(window_->windowTitle()).value_or(QRect()); }
    QWidget& Control(int id) { return *FindControl(*window_, id); }
    void Click(QWidget& button) { static_cast<QAbstractButton&>(button).click(); }

    // The last day of a year: the grid and the day icon at their edge, whatever today is.
    ScopedClockOverride clock_{SecondsFromLocal(2026, 12, 31, 12).value()};
    CalendarTestFolder folder_;
    ScopedMessageBoxResponder boxes_;
    ScopedShellRecorder shell_;
    std::unique_ptr<CCalendarApp> app_;
    std::unique_ptr<CCalendarDlg> window_;
};

TEST_F(WaylandWindowsTest, CalendarOpensAtItsSizeWithTodaysPictureAndNotesWidenIt)
{
    StartCalendar();
    const QRect narrow = Shown();
    EXPECT_EQ(narrow.size(), QSize(351, 470));

    const QRect frame = Control(CalendarIds::kPictureFrame).geometry();
    ASSERT_TRUE(WaitUntil([&] {
        const QColor centre(Screenshot().pixel(narrow.topLeft() + frame.center()));
        return centre.red() > 180 && centre.green() < 80 && centre.blue() < 80;
    })) << "today's red picture is not in the frame";

    Click(Control(CalendarIds::kNotesButton));
    ASSERT_TRUE(window_->SidePanelShown());
    // The compositor keeps the window's place: it grows to the right.
    ASSERT_TRUE(WaitUntil([&] { return Shown().size() == QSize(597, 470); })) << Shown().width();
    EXPECT_EQ(Shown().left(), narrow.left());
    Click(Control(CalendarIds::kNotesButton));
    ASSERT_TRUE(WaitUntil([&] { return Shown().size() == QSize(351, 470); })) << Shown().width();
    EXPECT_EQ(Shown().left(), narrow.left());
}

TEST_F(WaylandWindowsTest, MonthPickerAndContextMenuOpenAtTheirControls)
{
    StartCalendar();
    const QRect shown = Shown();
    VirtualKeyboard keyboard;
    ASSERT_TRUE(keyboard.PressShift()) << "no key from the compositor reached the window";

    // A right-click on a spin arrow opens the picker below it.
    QWidget& spin = Control(CalendarIds::kMonthSpin);
    const QPoint onSpin = spin.geometry().center();
    QContextMenuEvent spinClick(QContextMenuEvent::Mouse, onSpin, window_->mapToGlobal(onSpin));
    QApplication::sendEvent(window_.get(), &spinClick);
    auto* picker = qobject_cast<CMonthPicker*>(QApplication::activePopupWidget());
    ASSERT_NE(picker, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return picker->isVisible() && picker->windowHandle()->isExposed(); }));
    const QPoint below = spin.geometry().bottomLeft() + QPoint(0, 1);
    EXPECT_TRUE(WaitUntil([&] { return ScreenShows(*picker, shown.topLeft() + below); }))
        << "the month picker is not below its spin arrows";
    picker->close();

    const QPoint point = Control(CalendarIds::kPictureFrame).geometry().center();
    QContextMenuEvent click(QContextMenuEvent::Mouse, point, window_->mapToGlobal(point));
    QApplication::sendEvent(window_.get(), &click);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return menu->isVisible() && menu->windowHandle()->isExposed(); }));
    EXPECT_TRUE(WaitUntil([&] { return ScreenShows(*menu, shown.topLeft() + point); }))
        << "the context menu is not at the click";
    menu->close();
}

TEST_F(WaylandWindowsTest, OptionsOpensAndAllocatesAPicture)
{
    StartCalendar();
    Click(Control(CalendarIds::kOptionsButton));
    COptionsDialog& options = *window_->findChild<COptionsDialog*>();
    ASSERT_TRUE(WaitUntil([&] { return CompositorWindow(options.windowTitle()).has_value(); }))
        << "the compositor shows no Options window";

    // Today gets the spare picture in place of its own: chosen in the box with the keyboard.
    ChooseInBox(*FindControl<QComboBox>(options, CalendarIds::kPictureBox), "Spare");
    options.reject();
    ASSERT_TRUE(WaitUntil([&] { return !CompositorWindow(options.windowTitle()).has_value(); }));
    EXPECT_EQ(window_->PictureOfDay().CurrentStill(), UnallocatedStillName("Spare"));
}

TEST_F(WaylandWindowsTest, AdderAddsAPicture)
{
    const QString program = QString::fromStdString(folder_.Program());
    QDir().mkpath(program + "Media/New Stills");
    const QString picture = program + "Media/New Stills/Harbour.jpg";
    QImage image(640, 480, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    ASSERT_TRUE(image.save(picture, "JPG"));

    CPictureAdderDlg adder(AdderFolders::ForProgramFolder(program));
    adder.show();
    ASSERT_TRUE(WaitUntil([&] { return CompositorWindow(adder.windowTitle()).has_value(); }));
    EXPECT_EQ(CompositorWindow(adder.windowTitle())->size(), QSize(351, 470));
    {
        const ScopedSeam<FileDialogSeam> dialog([&](const FileDialogRequest&) { return picture; });
        static_cast<QAbstractButton*>(FindControl<QAbstractButton>(adder, AdderIds::kPickButton))->click();
    }
    FindControl<QAbstractButton>(adder, AdderIds::kAddButton)->click();
    const QStringList added = QDir(program + "Media/Stills").entryList(QDir::Files);
    ASSERT_EQ(added.size(), 1);
    EXPECT_TRUE(added.first().startsWith("^Harbour^")) << added.first().toStdString();
    EXPECT_FALSE(QFile::exists(picture));
}

}  // namespace
