// What assistive tools learn beyond Qt's own reading: roles given, decoration and hidden
// children left out of a window's tree; and the keyboard's context menu request delivered to the
// focused control.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QContextMenuEvent>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "platform/ui/Accessibility.h"
#include "platform/ui/PopupMenu.h"
#include "tests/support/ui/WidgetTestSupport.h"

namespace {

QAccessibleInterface* Accessible(QWidget* widget)
{
    return QAccessible::queryAccessibleInterface(widget);
}

TEST(AccessibilityTest, AGivenRoleIsReadWithTheWidgetsNameOrTheLabelsText)
{
    QWidget window;
    auto* frame = new QFrame(&window);
    SetAccessibleRole(frame, QAccessible::Graphic);
    frame->setAccessibleName("Harbour");
    frame->setAccessibleDescription("boats at rest");
    // A label Qt has already read keeps no trace of its first reading.
    auto* label = new QLabel("www.example.org", &window);
    ASSERT_EQ(Accessible(label)->role(), QAccessible::StaticText);
    SetAccessibleRole(label, QAccessible::Link);

    struct Case {
        QWidget* widget;
        QAccessible::Role role;
        const char* name;
        const char* description;
    };
    const Case cases[] = {
        {frame, QAccessible::Graphic, "Harbour", "boats at rest"},
        {label, QAccessible::Link, "www.example.org", ""},
    };
    for (const Case& c : cases) {
        QAccessibleInterface* read = Accessible(c.widget);
        EXPECT_EQ(read->role(), c.role);
        EXPECT_EQ(read->text(QAccessible::Name), c.name);
        EXPECT_EQ(read->text(QAccessible::Description), c.description);
    }
}

TEST(AccessibilityTest, AWindowLeavesOutDecorationAndHiddenChildren)
{
    QDialog window;
    SetAccessibleRole(&window, QAccessible::Dialog);
    window.resize(200, 100);
    auto* shown = new QPushButton("Today", &window);
    shown->setGeometry(10, 10, 50, 20);
    auto* caption = new QLabel("TODAY", &window);
    caption->setGeometry(10, 0, 50, 10);
    HideFromAccessibility(caption);
    auto* hidden = new QPushButton("Later", &window);
    hidden->setGeometry(70, 10, 50, 20);
    hidden->hide();
    // Outside the window's area, as the side panel of the narrow calendar: still read, since
    // it may hold the focus.
    auto* outside = new QPushButton("Panel", &window);
    outside->setGeometry(210, 10, 50, 20);

    QAccessibleInterface* tree = Accessible(&window);
    EXPECT_EQ(tree->role(), QAccessible::Dialog);
    ASSERT_EQ(tree->childCount(), 2);
    EXPECT_EQ(tree->child(0)->object(), shown);
    EXPECT_EQ(tree->child(1)->object(), outside);
    EXPECT_EQ(tree->indexOfChild(Accessible(outside)), 1);
    EXPECT_EQ(tree->indexOfChild(Accessible(caption)), -1);
    EXPECT_EQ(tree->indexOfChild(Accessible(hidden)), -1);
    EXPECT_EQ(tree->child(2), nullptr);

    hidden->show();
    ASSERT_EQ(tree->childCount(), 3);
    EXPECT_EQ(tree->child(1)->object(), hidden);
}

TEST(AccessibilityTest, OnlyShiftF10IsTheContextMenuShortcut)
{
    struct Case {
        int key;
        Qt::KeyboardModifiers held;
        bool shortcut;
    };
    const Case cases[] = {
        {Qt::Key_F10, Qt::ShiftModifier, true},
        {Qt::Key_F10, Qt::NoModifier, false},
        {Qt::Key_F10, Qt::ShiftModifier | Qt::ControlModifier, false},
        {Qt::Key_Menu, Qt::NoModifier, false},  // the platform's own request
        {Qt::Key_F9, Qt::ShiftModifier, false},
    };
    for (const Case& c : cases) {
        const QKeyEvent event(QEvent::KeyPress, c.key, c.held);
        EXPECT_EQ(IsContextMenuShortcut(event), c.shortcut) << c.key << " " << c.held;
    }
}

// Takes the context menu requests it is sent, as a window's handler does.
class RequestTaker : public QWidget {
public:
    using QWidget::QWidget;
    int requests = 0;
    QContextMenuEvent::Reason reason = QContextMenuEvent::Mouse;
    QPoint pos;
    QPoint globalPos;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override
    {
        ++requests;
        reason = event->reason();
        pos = event->pos();
        globalPos = event->globalPos();
        event->accept();
    }
};

TEST(AccessibilityTest, TheKeyboardsContextMenuRequestGoesToTheFocusedControlThenUp)
{
    RequestTaker window;
    window.setGeometry(100, 100, 300, 200);
    auto* button = new QPushButton("Today", &window);  // takes no context menu requests
    button->setGeometry(40, 60, 80, 20);
    window.show();
    QApplication::setActiveWindow(&window);
    button->setFocus();
    ASSERT_EQ(window.focusWidget(), button);

    SendKeyboardContextMenu(&window);
    EXPECT_EQ(window.requests, 1);
    EXPECT_EQ(window.reason, QContextMenuEvent::Keyboard);
    // At the button's centre, not at the pointer.
    EXPECT_EQ(window.pos, button->geometry().center());
    EXPECT_EQ(window.globalPos, button->mapToGlobal(button->rect().center()));

    // Without a focused control, the window's own centre.
    button->clearFocus();
    SendKeyboardContextMenu(&window);
    EXPECT_EQ(window.requests, 2);
    EXPECT_EQ(window.pos, window.rect().center());
}

}  // namespace
