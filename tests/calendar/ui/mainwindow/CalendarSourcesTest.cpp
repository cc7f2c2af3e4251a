// The pictures of the day from the net in the calendar's window: the Picture Sources window
// worked by keys, the picture shown as soon as it is there, the fetch after midnight once, and
// no box at the start when a source cannot be reached.

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include "calendar/ui/fetch/PictureSources.h"
#include "calendar/ui/sources/CSourcesDialog.h"
#include "platform/ui/Accessibility.h"
#include "platform/ui/PopupMenu.h"
#include "tests/calendar/ui/fetch/SourceAnswers.h"
#include "tests/calendar/ui/mainwindow/CalendarWindowFixture.h"
#include "tests/support/net/FetchWait.h"
#include "tests/support/net/ScopedHttpDeadlines.h"
#include "tests/support/net/StandInHttpServer.h"
#include "tests/support/ui/ScopedAccessibleRecorder.h"

using namespace calendar_test;
using namespace fetch_test;

namespace {

// Runs the calendar window against a local HTTP server and a settings file in a temporary folder,
// so that a test decides both what a source answers and which sources are on. A test prepares
// answers and settings first, then starts the window, and waits in the event loop until the
// expected request has arrived and no fetch is running. Results are checked where they surface:
// the picture's title, the sources window, the saved settings and the count of message boxes.
class CalendarSourcesTest : public CalendarWindowTest {
protected:
    void SetUp() override
    {
        CalendarWindowTest::SetUp();
        // A proxy named in the environment could draw the requests away from the local server, so
        // the variables go before any window exists.
        unsetenv("http_proxy");
        unsetenv("https_proxy");
        unsetenv("HTTPS_PROXY");
        ASSERT_TRUE(server_.Listen());
        previousConfig_ = qgetenv("XDG_CONFIG_HOME");
        // Must be set before StartAt, so that the program's settings and those from Settings() are
        // the same file below config_.
        qputenv("XDG_CONFIG_HOME", config_.path().toLocal8Bit());
        Settings().setValue("Sources/wikimedia/address", server_.Address());
    }
    void TearDown() override
    {
        // The window belongs to the base class and would outlive server_ and config_, which are
        // destroyed first; it goes here while both still exist and the variable still names the
        // test's folder.
        window_.reset();
        qputenv("XDG_CONFIG_HOME", previousConfig_);
    }

    QSettings Settings() const
    {
        // Each call opens the same file anew. A temporary QSettings writes its changes out when it
        // is destroyed, so a setValue on it is in the file by the end of the statement.
        return QSettings(config_.filePath(QStringLiteral("dovrin/dovrin.conf")),
                         QSettings::IniFormat);
    }

    int RequestsFor(const QString& date) const
    {
        int count = 0;
        for (const ReceivedRequest& request : server_.Requests()) {
            // Only queries to the API path count, not the download of a picture. Percent-encoding
            // leaves digits and hyphens alone, so 2026-12-17 is looked for just as it stands.
            count += request.target.contains(QUrl::toPercentEncoding(date)) &&
                             request.target.startsWith("/w/api.php")
                         ? 1
                         : 0;
        }
        return count;
    }
    // Also true before a fetch has begun, so waits pair it with a request count; alone it could
    // end a wait at once.
    bool FetchDone() { return !Window().Sources().Running(); }
    QString ShownTitle() { return static_cast<QLabel*>(Control(CalendarIds::kPictureTitle))->text(); }

    QTemporaryDir config_;
    QByteArray previousConfig_;
    ScopedHttpDeadlines deadlines_;
    StandInHttpServer server_;
};

}  // namespace

TEST_F(CalendarSourcesTest, ASourceTurnedOnByKeysBringsTodaysPictureIntoTheWindow)
{
    ServeCommonsDay(server_, "2026-12-17", "Mountain lake");
    StartAt(2026, 12, 17);
    Window().show();
    // Every source is off until the user turns one on.
    EXPECT_TRUE(server_.Requests().isEmpty());

    RightClickOn(Control(CalendarIds::kPictureFrame));
    QMenu* menu = OpenPopupMenu();
    ASSERT_NE(menu, nullptr);
    FindMenuCommand(*menu, CalendarIds::kPictureSourcesCommand)->trigger();
    auto* dialog = Window().findChild<CSourcesDialog*>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    auto* list = dialog->findChild<QListWidget*>();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->item(0)->text(), "Wikimedia Commons: picture of the day");
    EXPECT_EQ(list->accessibleName(), "Picture sources");
    EXPECT_EQ(dialog->Result("wikimedia"), "not fetched yet");

    // Entering the list tells its current source, with its state.
    dialog->activateWindow();
    // A widget gets the keyboard focus only in an active window; without this wait the setFocus
    // below might report nothing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    // Made only now, so that focus changes from opening and activating the window are not among
    // those recorded.
    ScopedAccessibleRecorder told;
    list->setFocus(Qt::TabFocusReason);
    QCoreApplication::sendPostedEvents();
    ASSERT_FALSE(told.OfType(QAccessible::Focus).empty());
    EXPECT_EQ(told.OfType(QAccessible::Focus).back().name,
              "Wikimedia Commons: picture of the day, off");

    // Alt+Down moves Commons below NASA, Alt+Up back; Space turns it on.
    QKeyEvent altDown(QEvent::KeyPress, Qt::Key_Down, Qt::AltModifier);
    QApplication::sendEvent(list, &altDown);
    EXPECT_EQ(list->item(1)->text(), "Wikimedia Commons: picture of the day");
    QKeyEvent altUp(QEvent::KeyPress, Qt::Key_Up, Qt::AltModifier);
    QApplication::sendEvent(list, &altUp);
    // The current row has to travel with the moved source, because Space acts on the current item.
    ASSERT_EQ(list->currentRow(), 0);
    EXPECT_EQ(list->item(0)->data(Qt::AccessibleTextRole).toString(),
              "Wikimedia Commons: picture of the day, off");
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QApplication::sendEvent(list, &space);
    EXPECT_EQ(list->item(0)->checkState(), Qt::Checked);
    // Its state is read with it, and said as it changes.
    EXPECT_EQ(list->item(0)->data(Qt::AccessibleTextRole).toString(),
              "Wikimedia Commons: picture of the day, on");
    ASSERT_NE(AnnouncementOf(dialog), nullptr);
    EXPECT_EQ(AnnouncementOf(dialog)->accessibleName(), "Wikimedia Commons: picture of the day, on");

    ASSERT_TRUE(ProcessEventsUntil([&] { return RequestsFor("2026-12-17") == 1 && FetchDone(); }));
    EXPECT_EQ(ShownTitle(), "Mountain lake");
    const auto* link = static_cast<QLabel*>(Control(CalendarIds::kPictureLink));
    EXPECT_EQ(link->text(), "https://commons.wikimedia.org/wiki/File:Mountain_lake.jpg");
    EXPECT_EQ(dialog->Result("wikimedia"), "December 17: Mountain lake, fetched");
    // A listener reaching the line with Tab hears its source, its label, with it.
    QStringList spoken;
    for (const QLabel* label : dialog->findChildren<QLabel*>()) {
        // A label's buddy is the widget it names. Only buddies that Tab can reach are gathered,
        // each as label text, a space, then accessible name; the first colon pair in the expected
        // text ends with the label's own colon.
        if (label->buddy() && label->buddy()->focusPolicy() & Qt::TabFocus) {
            spoken << label->text() + ' ' + label->buddy()->accessibleName();
        }
    }
    EXPECT_TRUE(spoken.contains(
        "Wikimedia Commons: picture of the day: December 17: Mountain lake, fetched"))
        << spoken.join('|').toStdString();
    EXPECT_TRUE(Settings().value("Sources/wikimedia/enabled").toBool());
    EXPECT_EQ(Settings().value("Sources/order").toStringList(),
              (QStringList{"wikimedia", "apod", "bing"}));

    // Fetch Now asks again; the picture is there already.
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        if (button->text() == "&Fetch Now") button->click();
    }
    // The count runs over the whole test: one request from turning the source on, one from the
    // button, makes 2.
    ASSERT_TRUE(ProcessEventsUntil([&] { return RequestsFor("2026-12-17") == 2 && FetchDone(); }));
    EXPECT_EQ(dialog->Result("wikimedia"), "December 17: Mountain lake, already there");
    EXPECT_TRUE(boxes_.Requests().empty());

    // NASA's key shows only while it is typed, under its own name; cleared, the default key
    // is in use and in the field.
    auto* key = dialog->findChild<QLineEdit*>();
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->echoMode(), QLineEdit::PasswordEchoOnEdit);
    EXPECT_EQ(key->accessibleName(), "NASA API key");
    key->setText("MINE");
    // setText and clear do not emit editingFinished, so the test emits it as leaving the field
    // would.
    emit key->editingFinished();
    EXPECT_EQ(Settings().value("Sources/apod/key").toString(), "MINE");
    key->clear();
    emit key->editingFinished();
    EXPECT_EQ(Settings().value("Sources/apod/key").toString(), "DEMO_KEY");
    EXPECT_EQ(key->text(), "DEMO_KEY");
}

TEST_F(CalendarSourcesTest, TheDayTimerAfterMidnightFetchesTheNewDayOnce)
{
    // Stored before StartAt, so that the window finds the source already on and fetches without a
    // key or click.
    Settings().setValue("Sources/wikimedia/enabled", true);
    ServeCommonsDay(server_, "2026-12-17", "Evening lake");
    ServeCommonsDay(server_, "2026-12-18", "Morning lake");
    StartAt(2026, 12, 17, 23, 59);
    ASSERT_TRUE(ProcessEventsUntil([&] { return RequestsFor("2026-12-17") == 1 && FetchDone(); }));
    EXPECT_EQ(ShownTitle(), "Evening lake");

    SetClock(2026, 12, 18, 0, 0, 3);
    FireWindowTimer(CalendarIds::kDayTimer);
    // Fired again before the event loop has run, while the first fetch cannot have finished: this
    // must not start a second one.
    FireWindowTimer(CalendarIds::kDayTimer);
    // With >= 1 a surplus request does not stall the wait but shows up in the exact count below.
    ASSERT_TRUE(ProcessEventsUntil([&] { return RequestsFor("2026-12-18") >= 1 && FetchDone(); }));
    // This firing comes after the fetch has ended, so here the day already fetched must hold back
    // another request, not a running fetch.
    FireWindowTimer(CalendarIds::kDayTimer);
    QCoreApplication::processEvents();
    EXPECT_TRUE(FetchDone());
    EXPECT_EQ(RequestsFor("2026-12-18"), 1);
    EXPECT_EQ(RequestsFor("2026-12-17"), 1);
    EXPECT_EQ(Settings().value("Sources/wikimedia/lastDay").toString(), "2026-12-18");
    // The window stays on December 17 when midnight passes; Today moves it to the 18th, whose
    // picture is then shown.
    ClickToday();
    EXPECT_EQ(ShownTitle(), "Morning lake");
}

TEST_F(CalendarSourcesTest, ASourceNotReachedAtTheStartShowsNoBoxAndTellsTheWindow)
{
    Settings().setValue("Sources/wikimedia/enabled", true);
    // The server does answer, but with status 503 and a page that is not API data; this too has to
    // count as not reached.
    server_.Serve("/w/api.php", StandInResponse::Body("<html>busy</html>", "text/html", 503));
    StartAt(2026, 12, 17);
    ASSERT_TRUE(ProcessEventsUntil([&] { return RequestsFor("2026-12-17") == 1 && FetchDone(); }));
    EXPECT_TRUE(boxes_.Requests().empty());
    const QString result = Window().Sources().LastResult(SourceName::Wikimedia);
    EXPECT_TRUE(result.startsWith("not reached: ")) << result.toStdString();
    // The window opened afterwards shows the result.
    Window().OnCommand(CalendarIds::kPictureSourcesCommand);
    auto* dialog = Window().findChild<CSourcesDialog*>();
    ASSERT_NE(dialog, nullptr);
    // The fetch ended before this window existed, so its text must come from the kept result.
    EXPECT_EQ(dialog->Result("wikimedia"), result);
    // A failed fetch leaves no last day, unlike the successful one after midnight, so the day is
    // not recorded as fetched.
    EXPECT_TRUE(Settings().value("Sources/wikimedia/lastDay").toString().isEmpty());
}
