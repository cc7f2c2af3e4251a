/*
 * Checks two ways of waiting for something to finish. The first runs work while the windows go on
 * painting under a busy pointer: widgets that log their events show which posted input got
 * through, and the work itself waits until the event loop has dealt with that input. The second
 * runs a program file to its end and reports whether it started, with its exit code or the reason
 * for the failure; small files written to a temporary folder serve as programs.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMetaObject>
#include <future>
#include <vector>

#include "platform/ui/InputBlockingWait.h"
#include "platform/ui/ProcessWait.h"
#include "tests/calendar/core/packs/PackTestSupport.h"
#include "tests/support/ui/WidgetTestSupport.h"

using namespace pack_test;

namespace {

// Notes an event's type before QWidget handles it, so a count tells what reached the widget,
// whether or not it was accepted.
class EventLog : public QWidget {
public:
    std::vector<QEvent::Type> seen;

    int Count(QEvent::Type type) const
    {
        return static_cast<int>(std::count(seen.begin(), seen.end(), type));
    }

protected:
    bool event(QEvent* event) override
    {
        seen.push_back(event->type());
        return QWidget::event(event);
    }
};

// Made on the heap because postEvent takes ownership of the event and deletes it after delivery.
QMouseEvent* Press()
{
    return new QMouseEvent(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                           Qt::LeftButton, Qt::NoModifier);
}

// Without the executable flag the file can be read but not run, which gives a file that exists and
// still cannot start.
QString WriteProgram(const fs::path& path, const std::string& text, bool executable = true)
{
    WriteFile(path, text);
    fs::permissions(path, executable ? fs::perms::owner_all : fs::perms::owner_read);
    return QString::fromStdString(path.string());
}

}  // namespace

TEST(InputBlockingWait, WindowsKeepPaintingWithTheBusyPointerButTheUsersInputIsDropped)
{
    EventLog window;
    window.resize(120, 80);
    window.show();
    Qt::CursorShape pointerDuringWait = Qt::ArrowCursor;
    QEvent* const input[] = {Press(), new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier)};
    RunWhileWindowsPaint([&] {
        // Input and a repaint arrive while the work runs; the work ends once the repaint is done.
        for (QEvent* event : input) QCoreApplication::postEvent(&window, event);
        std::promise<void> painted;
        // Posted after the input at the same priority, so the input has been delivered or dropped
        // by the time this runs. It runs on the window's thread, and the wait below would never
        // return if the work held that thread.
        QMetaObject::invokeMethod(
            &window,
            [&] {
                // repaint() paints at once, so the paint event is logged before the promise is
                // fulfilled.
                window.repaint();
                pointerDuringWait = QGuiApplication::overrideCursor()->shape();
                painted.set_value();
            },
            Qt::QueuedConnection);
        painted.get_future().wait();
    });
    EXPECT_GE(window.Count(QEvent::Paint), 1);
    EXPECT_EQ(window.Count(QEvent::MouseButtonPress), 0);
    EXPECT_EQ(window.Count(QEvent::KeyPress), 0);
    EXPECT_EQ(pointerDuringWait, Qt::WaitCursor);

    // Afterwards input reaches the window again and the pointer is back.
    QCoreApplication::postEvent(&window, Press());
    QCoreApplication::processEvents();
    EXPECT_EQ(window.Count(QEvent::MouseButtonPress), 1);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(InputBlockingWait, TheWindowThatCanCancelTheWorkAndItsChildrenStillTakeInput)
{
    EventLog blocked, answering;
    auto* const child = new EventLog;
    child->setParent(&answering);
    // QWidget ignores a press by default and Qt would pass it on to the parent, so the answering
    // window would count two.
    child->setAttribute(Qt::WA_NoMousePropagation);  // each press is counted once
    for (QWidget* window : {static_cast<QWidget*>(&blocked), static_cast<QWidget*>(&answering)}) {
        window->resize(120, 80);
        window->show();
    }
    RunWhileWindowsPaint(
        [&] {
            for (QWidget* target : {&blocked, &answering, static_cast<EventLog*>(child)})
                QCoreApplication::postEvent(target, Press());
            // The work ends once the posted input has been delivered or dropped.
            std::promise<void> delivered;
            QMetaObject::invokeMethod(
                &blocked, [&] { delivered.set_value(); }, Qt::QueuedConnection);
            delivered.get_future().wait();
        },
        &answering);
    EXPECT_EQ(blocked.Count(QEvent::MouseButtonPress), 0);
    EXPECT_EQ(answering.Count(QEvent::MouseButtonPress), 1);
    EXPECT_EQ(child->Count(QEvent::MouseButtonPress), 1);
}

TEST(RunProcessAndWait, StartsTheFileItselfWithoutArgumentsInTheWorkingFolderAndWaitsForIt)
{
    TempFolder folder("process-wait");
    fs::create_directories(folder.Path() / "Packs");
    // A name that a shell would take for two commands.
    const QString program = WriteProgram(folder.Path() / "Dovrin; touch hacked",
                                         "#!/bin/sh\nprintf '%s %s' \"$#\" \"$(pwd)\" > ran\nexit 3\n");
    // The script writes its argument count and working folder to a relative path, so both the
    // place of the file and its text show the folder, and the 0 shows that no argument was passed.
    const ProcessRunResult result =
        RunProcessAndWait({program, QString::fromStdString((folder.Path() / "Packs").string())});
    EXPECT_TRUE(result.started) << result.error.toStdString();
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_EQ(ReadFile(folder.Path() / "Packs" / "ran"), "0 " + (folder.Path() / "Packs").string());
    EXPECT_FALSE(fs::exists(folder.Path() / "hacked"));
    EXPECT_FALSE(fs::exists(folder.Path() / "Packs" / "hacked"));
}

TEST(RunProcessAndWait, AFileThatCannotRunIsNotStartedAndSaysWhy)
{
    TempFolder folder("process-fail");
    // Three different failures: no file, a file without the right to run, and one that may run but
    // has neither an interpreter line nor a binary format, which the system refuses although a
    // shell might read it as a script.
    const QString programs[] = {
        QString::fromStdString(folder / "missing.run"),
        WriteProgram(folder.Path() / "not-executable.run", "#!/bin/sh\nexit 0\n", false),
        WriteProgram(folder.Path() / "no-format.run", "just some text\n"),
    };
    for (const QString& program : programs) {
        const ProcessRunResult result =
            RunProcessAndWait({program, QString::fromStdString(folder.Path().string())});
        EXPECT_FALSE(result.started) << program.toStdString();
        EXPECT_FALSE(result.error.isEmpty()) << program.toStdString();
        EXPECT_FALSE(result.error.startsWith("exec")) << result.error.toStdString();
    }
}
