#pragma once

// Waiting for long work (a pack program, an archive being unpacked) without freezing the
// windows: a local event loop in which every window keeps painting and timers keep running, but
// the user's input (mouse, keyboard, wheel, touch, closing a window) is dropped, and the busy
// pointer shows over every window of the program. One window may be left to take input: the
// one that can cancel the work.

#include <QEventLoop>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

#include "platform/ui/Cursors.h"

class InputBlockingWait : public QObject {
public:
    // `answering`, when given, and everything in it keep taking input.
    explicit InputBlockingWait(QWidget* answering = nullptr);
    ~InputBlockingWait() override;

    // Returns once Finish() has been called (at once if it was called already).
    void Wait();
    // Ends the wait; call it on the user-interface thread (from another thread through a queued
    // call, as RunWhileWindowsPaint does).
    void Finish();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool IsAnswering(QObject* watched) const;

    ScopedWaitCursor busyPointer_;
    QPointer<QWidget> answering_;
    QEventLoop loop_;
    bool finished_ = false;
};

// Runs work on a thread of its own and waits for it as above; returns when it has ended.
void RunWhileWindowsPaint(const std::function<void()>& work, QWidget* answering = nullptr);
