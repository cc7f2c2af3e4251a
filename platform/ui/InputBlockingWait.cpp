#include "platform/ui/InputBlockingWait.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <QThread>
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

InputBlockingWait::InputBlockingWait() { QCoreApplication::instance()->installEventFilter(this); }

InputBlockingWait::~InputBlockingWait()
{
    QCoreApplication::instance()->removeEventFilter(this);
}

void InputBlockingWait::Wait()
{
    if (!finished_) loop_.exec();
}

void InputBlockingWait::Finish()
{
    finished_ = true;
    loop_.quit();
}

bool InputBlockingWait::eventFilter(QObject* watched, QEvent* event)
{
    if (IsUserInput(*event)) return true;
    return QObject::eventFilter(watched, event);
}

void RunWhileWindowsPaint(const std::function<void()>& work)
{
    InputBlockingWait wait;
    const std::unique_ptr<QThread> thread(QThread::create([&wait, &work] {
        work();
        QMetaObject::invokeMethod(&wait, [&wait] { wait.Finish(); }, Qt::QueuedConnection);
    }));
    thread->start();
    wait.Wait();
    thread->wait();
}
