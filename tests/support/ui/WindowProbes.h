#pragma once

// Reaching what a user reaches, without waiting: a window's controls by their ids, an item
// chosen in a combo box with the keyboard, a running timer fired now through its own timer
// event, the popup (a menu, the month picker) that is open, modifier keys held down.

#include <QPointer>
#include <QString>
#include <QWidget>

class QAbstractButton;
class QComboBox;
class QMenu;
class QObject;
class QRect;
class QTimer;

// The control of a window made from a dialog template: its child named after the control id.
// Fails the test and gives nullptr when there is none, or none of that kind.
QWidget* FindControl(const QWidget& window, int id);
template <typename Control>
Control* FindControl(const QWidget& window, int id);
// Fails the test: control `id` is not a `kind`.
void ReportControlOfOtherKind(int id, const char* kind);

// Chooses the item with exactly this text as the user does with the keyboard: F4 opens the
// list, Home and Down move to the item, Return takes it, and the box reports activated(). Fails
// the test and chooses nothing when there is no such item.
void ChooseInBox(QComboBox& box, const QString& text);

// A left click at the centre of `area` of `window`, given to the child there as the window
// system gives it, clicks `button` once and shows it pressed while the mouse is held: what a
// caption painted for the button does. That child takes no focus and assistive tools leave it
// out. Fails the test otherwise.
void ExpectCaptionPressesButton(QWidget& window, const QRect& area, QAbstractButton& button);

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
// QGuiApplication::keyboardModifiers() says so until the keys go up again. The key events go to
// `typedInto`, the control of a window the user types into, when given; else to a widget of no
// window, which only the application's state notices.
class ScopedHeldKeys {
public:
    explicit ScopedHeldKeys(Qt::KeyboardModifiers held, QWidget* typedInto = nullptr);
    ~ScopedHeldKeys();
    ScopedHeldKeys(const ScopedHeldKeys&) = delete;
    ScopedHeldKeys& operator=(const ScopedHeldKeys&) = delete;

private:
    Qt::KeyboardModifiers held_;
    QWidget receiver_;  // never shown: it only takes the key events
    QPointer<QWidget> target_;
};

template <typename Control>
Control* FindControl(const QWidget& window, int id)
{
    QWidget* found = FindControl(window, id);
    auto* control = qobject_cast<Control*>(found);
    if (found && !control) ReportControlOfOtherKind(id, Control::staticMetaObject.className());
    return control;
}
