/*
 * Drives the widgets of a window by sending them the events that a user's mouse and keyboard or a
 * timer would cause. A helper that does not find its target records a gtest failure and returns,
 * so the calling test goes on and may hold a null control. ScopedHeldKeys alone spans more than
 * one call: its destructor releases what its constructor pressed.
 */
#include "tests/support/ui/WindowProbes.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QTimerEvent>
#include <utility>

#include "platform/ui/Accessibility.h"

QWidget* FindControl(const QWidget& window, int id)
{
    // Only the window's own children: a control's inner widgets may carry names of their own.
    auto* control =
        window.findChild<QWidget*>(QString::number(id), Qt::FindDirectChildrenOnly);
    if (!control) ADD_FAILURE() << "the window has no control " << id;
    return control;
}

// Lets the FindControl() template report a failure without its header including gtest.
void ReportControlOfOtherKind(int id, const char* kind)
{
    ADD_FAILURE() << "control " << id << " is not a " << kind;
}

void ExpectCaptionPressesButton(QWidget& window, const QRect& area, QAbstractButton& button)
{
    const QPoint centre = area.center();
    QWidget* caption = window.childAt(centre);
    // If the button itself is hit, no caption covers this point and a click would prove nothing
    // about one.
    if (!caption || caption == &button) {
        ADD_FAILURE() << "no caption of button " << button.objectName().toStdString() << " at "
                      << centre.x() << "," << centre.y();
        return;
    }
    int clicks = 0;
    const QMetaObject::Connection counter =
        QObject::connect(&button, &QAbstractButton::clicked, [&clicks] { ++clicks; });
    // QTest takes the position in the coordinates of the widget that receives the event.
    const QPoint at = caption->mapFrom(&window, centre);
    QTest::mousePress(caption, Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_TRUE(button.isDown()) << button.objectName().toStdString();
    QTest::mouseRelease(caption, Qt::LeftButton, Qt::NoModifier, at);
    // The lambda refers to the local `clicks`, so it must not stay connected after this function
    // returns.
    QObject::disconnect(counter);
    EXPECT_FALSE(button.isDown()) << button.objectName().toStdString();
    EXPECT_EQ(clicks, 1) << button.objectName().toStdString();

    EXPECT_EQ(caption->focusPolicy(), Qt::NoFocus) << button.objectName().toStdString();
    QAccessibleInterface* tree = QAccessible::queryAccessibleInterface(&window);
    for (int i = 0; i < tree->childCount(); ++i) {
        EXPECT_NE(tree->child(i)->object(), caption) << button.objectName().toStdString();
    }
}

void ChooseInBox(QComboBox& box, const QString& text)
{
    // Where several items have the same text, findText() gives the first.
    const int index = box.findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0) {
        ADD_FAILURE() << "the box has no item " << text.toStdString();
        return;
    }
    QTest::keyClick(&box, Qt::Key_F4);
    QAbstractItemView* list = box.view();
    if (!list->isVisible()) {
        ADD_FAILURE() << "F4 did not open the box's list";
        return;
    }
    // Home goes to row 0, so index 2 takes two presses of Down. The count holds while the rows on
    // the way can be selected, as Down skips disabled ones.
    QTest::keyClick(list, Qt::Key_Home);
    for (int row = 0; row < index; ++row) QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
}

void FireTimer(QTimer& timer)
{
    if (!timer.isActive()) {
        ADD_FAILURE() << "the timer " << timer.objectName().toStdString() << " is not running";
        return;
    }
    // QTimer reacts only to an event with its own id. sendEvent() delivers it at once, so directly
    // connected timeout slots have run on return, and a single-shot timer has stopped.
    QTimerEvent event(timer.timerId());
    QCoreApplication::sendEvent(&timer, &event);
}

void FireTimer(const QObject& owner, const char* name)
{
    const QList<QTimer*> timers = owner.findChildren<QTimer*>(QString::fromUtf8(name));
    // The search covers all descendants; two timers of one name fail as well, since neither is the
    // obvious one.
    if (timers.size() != 1) {
        ADD_FAILURE() << timers.size() << " timers named " << name;
        return;
    }
    FireTimer(*timers.front());
}

QWidget* OpenPopup() { return QApplication::activePopupWidget(); }

// qobject_cast passes null through, so no popup and a popup of another kind both give nullptr.
QMenu* OpenPopupMenu() { return qobject_cast<QMenu*>(OpenPopup()); }

namespace {

// The keys of the modifiers, in the order they go down.
constexpr std::pair<Qt::KeyboardModifier, Qt::Key> kModifierKeys[] = {
    {Qt::ControlModifier, Qt::Key_Control},
    {Qt::ShiftModifier, Qt::Key_Shift},
    {Qt::AltModifier, Qt::Key_Alt},
    {Qt::MetaModifier, Qt::Key_Meta},
};

}  // namespace

ScopedHeldKeys::ScopedHeldKeys(Qt::KeyboardModifiers held, QWidget* typedInto)
    : held_(held), target_(typedInto ? typedInto : &receiver_)
{
    // Each press carries the modifiers down so far, its own included: for Ctrl and Shift, Control
    // goes with Ctrl, then Shift with both.
    Qt::KeyboardModifiers down;
    for (const auto& [modifier, key] : kModifierKeys) {
        if (!held_.testFlag(modifier)) continue;
        down |= modifier;
        QTest::keyPress(target_, key, down);
    }
}

ScopedHeldKeys::~ScopedHeldKeys()
{
    // A window closed meanwhile takes no key: the keys still go up for the application.
    QWidget* target = target_ ? target_.data() : &receiver_;
    // Each release carries what is still held: after Ctrl and Shift, Control goes up with Shift
    // left, then Shift with none.
    Qt::KeyboardModifiers down = held_;
    for (const auto& [modifier, key] : kModifierKeys) {
        if (!held_.testFlag(modifier)) continue;
        down &= ~Qt::KeyboardModifiers(modifier);
        QTest::keyRelease(target, key, down);
    }
}
