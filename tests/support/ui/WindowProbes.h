#pragma once

// Reaching what a user reaches, without waiting: a running timer fired now through its own
// timer event, the popup (a menu, the month picker) that is open, modifier keys held down.

#include <QWidget>

class QMenu;
class QObject;
class QTimer;

// Fires a running timer at once, as its interval running out would; a timer that is not running
// fails the test and fires nothing.
void FireTimer(QTimer& timer);

// The one timer named `name` among the children of `owner`; fails the test and fires nothing
// when there is none or it is not running.
void FireTimer(const QObject& owner, const char* name);

// The popup open at this moment, the last one opened where several are; nullptr when none is.
QWidget* OpenPopup();
// The open popup when it is a menu, else nullptr.
QMenu* OpenPopupMenu();

// Holds modifier keys down for its lifetime, as the keyboard reports them to the application:
// QGuiApplication::keyboardModifiers() says so until the keys go up again.
class ScopedHeldKeys {
public:
    explicit ScopedHeldKeys(Qt::KeyboardModifiers held);
    ~ScopedHeldKeys();
    ScopedHeldKeys(const ScopedHeldKeys&) = delete;
    ScopedHeldKeys& operator=(const ScopedHeldKeys&) = delete;

private:
    Qt::KeyboardModifiers held_;
    QWidget receiver_;  // never shown: it only takes the key events
};
