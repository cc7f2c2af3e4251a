/*
 * Holds the caller in a nested event loop while a filter on the application object swallows user
 * input not meant for the answering widget. RunWhileWindowsPaint starts a worker thread, waits in
 * that loop and is released when the worker's queued call runs Finish.
 */
#include "platform/ui/InputBlockingWait.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <QThread>
#include <QWindow>
#include <memory>

namespace {

bool IsUserInput(const QEvent& event)
{
    switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return true;
    case QEvent::Close:
        return event.spontaneous();  // the window manager's close button, not the program's own
    default:
        return false;
    }
}

}  // namespace

InputBlockingWait::InputBlockingWait(QWidget* answering) : answering_(answering)
{
    QCoreApplication::instance()->installEventFilter(this);
}

InputBlockingWait::~InputBlockingWait()
{
    QCoreApplication::instance()->removeEventFilter(this);
}

void InputBlockingWait::Wait()
{
    // Quitting a loop that is not running has no effect on a later exec(), so without the flag a
    // Finish() before Wait() would be lost and the wait would not end.
    if (!finished_) loop_.exec();
}

void InputBlockingWait::Finish()
{
    finished_ = true;
    loop_.quit();
}

bool InputBlockingWait::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true stops the event before its receiver sees it; paint, timer and queued-call
    // events pass.
    if (IsUserInput(*event) && !IsAnswering(watched)) return true;
    return QObject::eventFilter(watched, event);
}

// Input from the window system reaches the native window first and its widgets after, so both
// the answering widget's native window and the widgets in it are let through.
bool InputBlockingWait::IsAnswering(QObject* watched) const
{
    // Also null once the answering widget is destroyed during the wait; from then on input is
    // dropped everywhere.
    if (answering_.isNull()) return false;
    if (watched->isWindowType()) return watched == answering_->window()->windowHandle();
    if (!watched->isWidgetType()) return false;
    const auto* widget = static_cast<QWidget*>(watched);
    return widget == answering_ || answering_->isAncestorOf(widget);
}

void RunWhileWindowsPaint(const std::function<void()>& work, QWidget* answering)
{
    InputBlockingWait wait(answering);
    const std::unique_ptr<QThread> thread(QThread::create([&wait, &work] {
        work();
        // Queued to the thread that created the wait, so finished_ and the loop are touched on
        // that thread alone.
        QMetaObject::invokeMethod(&wait, [&wait] { wait.Finish(); }, Qt::QueuedConnection);
    }));
    thread->start();
    wait.Wait();
    // Finish() can run before the worker has fully ended, and destroying a QThread that is still
    // running is fatal.
    thread->wait();
}
