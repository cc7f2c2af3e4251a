/*
 * Checks how the hand-cursor controls answer mouse, keyboard, focus and accessibility calls, by
 * sending events straight to the widgets and then reading signals, focus and rendered pixels. The
 * spin arrow tests count signals: a press or key goes in, and counters bound to lineUp, lineDown
 * and pickerRequested show what came out. Tests about drawing compare images of the same widget in
 * different states, so the state has to be set before each rendering. Where focus matters, the
 * window is shown and made active first, since a widget in an inactive window does not report
 * having the focus.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QLineEdit>

#include "calendar/ui/controls/HandControls.h"
#include "platform/ui/Accessibility.h"
#include "tests/support/ui/ScopedAccessibleRecorder.h"
#include "tests/support/ui/WidgetTestSupport.h"

namespace {

TEST(HandControlsTest, ClickableControlsShowTheHandAndTheFieldTheArrow)
{
    QWidget window;
    CHandButton button("Today", &window);
    CHandRadioButton radio(" day ", &window);
    CHandBitmapButton bitmapButton(&window);
    CHandScrollBar spin(&window);
    CBitmapButton caption(&window);
    CInertEdit field(&window);
    // The list type is spelled out because the four addresses have different pointer types, from
    // which a braced list could not deduce a common one.
    for (QWidget* hand : std::initializer_list<QWidget*>{&button, &radio, &bitmapButton, &spin}) {
        EXPECT_EQ(hand->cursor().shape(), Qt::PointingHandCursor) << hand->metaObject()->className();
    }
    EXPECT_EQ(caption.cursor().shape(), Qt::ArrowCursor);
    // A plain QLineEdit shows the text beam, so the arrow here tells the user that the field takes
    // no typing.
    EXPECT_EQ(field.cursor().shape(), Qt::ArrowCursor);
}

TEST(HandControlsTest, InertFieldIgnoresClicksAndKeepsTheFocusWhereItWas)
{
    QWidget window;
    window.resize(300, 100);
    CHandButton other("Other", &window);
    other.setGeometry(0, 50, 80, 20);
    CInertEdit field(&window);
    field.setGeometry(0, 0, 120, 20);
    field.setText("September");
    window.show();
    // Gives the window a known focus widget before the clicks. QWidget::focusWidget() remembers it
    // even when the window is not active, so this test needs no activation.
    other.setFocus();

    Click(&field, QPoint(30, 10));
    // In an ordinary line edit a double click selects the word under it; here the whole word
    // "September" must stay unselected.
    SendMouse(&field, QEvent::MouseButtonDblClick, QPoint(30, 10));
    SendMouse(&field, QEvent::MouseButtonRelease, QPoint(30, 10));
    Click(&field, QPoint(30, 10), Qt::RightButton);
    // A drag across the text selects nothing either.
    SendMouse(&field, QEvent::MouseButtonPress, QPoint(2, 10));
    // The drag runs from x = 2 to x = 110 inside a field 120 wide, far enough to select text in an
    // ordinary line edit.
    SendMouse(&field, QEvent::MouseMove, QPoint(110, 10));
    SendMouse(&field, QEvent::MouseButtonRelease, QPoint(110, 10));

    EXPECT_EQ(window.focusWidget(), &other);
    EXPECT_FALSE(field.hasSelectedText());
    EXPECT_TRUE(field.isReadOnly());
    EXPECT_EQ(field.text(), "September");
}

// Counts the steps reported by a free-standing pair of arrows. Both counters run on through a
// test, so each expectation is a running total unless the test sets them back to zero.
class SpinArrowTest : public ::testing::Test {
protected:
    SpinArrowTest()
    {
        // At a height of 20 the two arrows meet around y = 10. The tests use y = 3 or 4 for the
        // upper arrow and y = 17 for the lower one; a change of size must keep those points on
        // their arrows.
        spin_.resize(15, 20);
        QObject::connect(&spin_, &CHandScrollBar::lineUp, [this] { ++ups_; });
        QObject::connect(&spin_, &CHandScrollBar::lineDown, [this] { ++downs_; });
        spin_.show();
    }

    CHandScrollBar spin_;
    int ups_ = 0;
    int downs_ = 0;
};

TEST_F(SpinArrowTest, UpperArrowReportsLineUpAndLowerLineDown)
{
    Click(&spin_, QPoint(7, 3));
    EXPECT_EQ(ups_, 1);
    EXPECT_EQ(downs_, 0);
    Click(&spin_, QPoint(7, 17));
    EXPECT_EQ(ups_, 1);
    EXPECT_EQ(downs_, 1);
    Click(&spin_, QPoint(7, 17), Qt::RightButton);
    EXPECT_EQ(downs_, 1);
}

TEST_F(SpinArrowTest, HoldingRepeatsOnlyWhileThePointerStaysOnTheArrow)
{
    SendMouse(&spin_, QEvent::MouseButtonPress, QPoint(7, 3));
    // The repeat handler is called directly, so the count does not depend on elapsed time. The
    // press has already stepped once, and two repeats bring the total to 3.
    spin_.OnRepeatTimer();
    spin_.OnRepeatTimer();
    EXPECT_EQ(ups_, 3);
    // With the button still held, the pointer is now over the other arrow. The repeat must neither
    // go on upwards nor start stepping down; it resumes when the pointer returns, which gives the
    // fourth step.
    SendMouse(&spin_, QEvent::MouseMove, QPoint(7, 17));
    spin_.OnRepeatTimer();
    EXPECT_EQ(ups_, 3);
    EXPECT_EQ(downs_, 0);
    SendMouse(&spin_, QEvent::MouseMove, QPoint(7, 4));
    spin_.OnRepeatTimer();
    EXPECT_EQ(ups_, 4);
    SendMouse(&spin_, QEvent::MouseButtonRelease, QPoint(7, 4));
    // A repeat that arrives after the release must not step, so the total stays at 4.
    spin_.OnRepeatTimer();
    EXPECT_EQ(ups_, 4);
}

// The keyboard's arrows: Up and Down step as the arrows do; Space, F4 and Alt+Down ask for the
// month picker; every other key is left to the window (Enter, Escape keep their meaning there).
TEST_F(SpinArrowTest, KeysStepOrAskForThePickerAndLeaveTheRestToTheWindow)
{
    int pickers = 0;
    QObject::connect(&spin_, &CHandScrollBar::pickerRequested, [&pickers] { ++pickers; });
    struct Case {
        int key;
        Qt::KeyboardModifiers held;
        int ups;
        int downs;
        int pickers;
        // Whether the event must still be accepted after delivery. A QKeyEvent starts out
        // accepted, so false means that the control explicitly ignored the key, which is what lets
        // Qt pass it on to a parent.
        bool taken;
    };
    // The modifier decides between rows with the same key: Down alone steps once, while Alt+Down
    // asks for the picker and must not step as well. Alt+Up has no meaning here and is left
    // unaccepted.
    const Case cases[] = {
        {Qt::Key_Up, Qt::NoModifier, 1, 0, 0, true},
        {Qt::Key_Down, Qt::NoModifier, 0, 1, 0, true},
        {Qt::Key_Space, Qt::NoModifier, 0, 0, 1, true},
        {Qt::Key_F4, Qt::NoModifier, 0, 0, 1, true},
        {Qt::Key_Down, Qt::AltModifier, 0, 0, 1, true},
        {Qt::Key_Up, Qt::AltModifier, 0, 0, 0, false},
        {Qt::Key_Return, Qt::NoModifier, 0, 0, 0, false},
        {Qt::Key_Escape, Qt::NoModifier, 0, 0, 0, false},
        {Qt::Key_Left, Qt::NoModifier, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        // Each row expects counts for its own key press, so the totals of the row before must go.
        ups_ = downs_ = pickers = 0;
        QKeyEvent press(QEvent::KeyPress, c.key, c.held);
        QApplication::sendEvent(&spin_, &press);
        EXPECT_EQ(ups_, c.ups) << c.key;
        EXPECT_EQ(downs_, c.downs) << c.key;
        EXPECT_EQ(pickers, c.pickers) << c.key;
        EXPECT_EQ(press.isAccepted(), c.taken) << c.key;
    }
}

// The arrows beside another control that holds the focus, in the active window.
class SpinArrowFocusTest : public ::testing::Test {
protected:
    SpinArrowFocusTest()
    {
        spin_->setGeometry(0, 30, 15, 24);
        window_.show();
        // QApplication::focusWidget() and hasFocus() look at the active window, so activation has
        // to come before the focus is set and checked.
        QApplication::setActiveWindow(&window_);
        other_->setFocus();
    }
    // Must stay declared before the two pointers, whose initialisers take its address. As their
    // parent it also deletes both controls, so the fixture does not.
    QWidget window_;
    CHandButton* other_ = new CHandButton("Other", &window_);
    CHandScrollBar* spin_ = new CHandScrollBar(&window_);
};

TEST_F(SpinArrowFocusTest, TabReachesTheArrowsAClickLeavesTheFocusWhereItWas)
{
    CHandButton* other = other_;
    CHandScrollBar* spin = spin_;
    Click(spin, QPoint(7, 3));
    EXPECT_EQ(QApplication::focusWidget(), other);
    // Tests the Tab bit alone, since the policy may hold other flags; the click above already
    // shows that a mouse press does not take the focus.
    EXPECT_TRUE(spin->focusPolicy() & Qt::TabFocus);
}

// The focus shows as a dotted frame inside the arrows; without the focus they look as before.
TEST_F(SpinArrowFocusTest, TheFocusIsDrawnOnlyWhileTheArrowsHaveIt)
{
    CHandButton* other = other_;
    CHandScrollBar* spin = spin_;
    const QImage unfocused = Render(spin);
    spin->setFocus(Qt::TabFocusReason);
    // Stops here if the focus did not arrive, because the pixel comparisons below would then
    // compare two unfocused images.
    ASSERT_TRUE(spin->hasFocus());
    const QImage focused = Render(spin);
    EXPECT_NE(focused.pixel(2, 2), unfocused.pixel(2, 2));  // a dot of the frame
    EXPECT_EQ(focused.pixel(0, 0), unfocused.pixel(0, 0));  // the edge stays
    other->setFocus();
    // Compares the whole image, so any trace of the frame left after the focus moves away fails
    // the test.
    EXPECT_EQ(Render(spin), unfocused);
}

// Assistive tools read the arrows and their field as one spin box.
TEST(SpinArrowAccessibleTest, ReadAsASpinBoxWithTheFieldsTextAndItsActions)
{
    QWidget window;
    auto* field = new CInertEdit(&window);
    field->setText("March");
    auto* spin = new CHandScrollBar("Month", field, &window);
    int ups = 0, downs = 0, pickers = 0;
    QObject::connect(spin, &CHandScrollBar::lineUp, [&ups] { ++ups; });
    QObject::connect(spin, &CHandScrollBar::lineDown, [&downs] { ++downs; });
    QObject::connect(spin, &CHandScrollBar::pickerRequested, [&pickers] { ++pickers; });

    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(spin);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->role(), QAccessible::SpinBox);
    EXPECT_EQ(read->text(QAccessible::Name), "Month");
    EXPECT_EQ(read->text(QAccessible::Value), "March");
    QAccessibleTextInterface* text = read->textInterface();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->characterCount(), 5);
    // The end offset is exclusive: 0 to 3 gives the three letters "Mar" out of the five in
    // "March".
    EXPECT_EQ(text->text(0, 3), "Mar");
    // The spin box already speaks the field's text, so a visible field would offer the same value
    // a second time.
    EXPECT_TRUE(IsHiddenFromAccessibility(field));

    QAccessibleActionInterface* actions = read->actionInterface();
    ASSERT_NE(actions, nullptr);
    actions->doAction(QAccessibleActionInterface::increaseAction());
    actions->doAction(QAccessibleActionInterface::decreaseAction());
    // Decreasing twice but increasing once makes the totals differ, so swapped actions cannot pass
    // unnoticed.
    actions->doAction(QAccessibleActionInterface::decreaseAction());
    actions->doAction(QAccessibleActionInterface::showMenuAction());
    EXPECT_EQ(ups, 1);
    EXPECT_EQ(downs, 2);
    EXPECT_EQ(pickers, 1);
}

TEST(SpinArrowAccessibleTest, ANewValueIsAnnouncedOnceAsTheSpinBoxs)
{
    QWidget window;
    auto* field = new CInertEdit(&window);
    field->setText("March");
    auto* spin = new CHandScrollBar(&window);
    spin->setAccessibleName("Month");
    spin->SetValueField(field);
    // Starts recording after the name, the field and the first text are set, so that only the two
    // later calls can add events. The second one sets the same text and must add none.
    ScopedAccessibleRecorder recorder;
    field->setText("April");
    field->setText("April");
    const auto texts = recorder.OfType(QAccessible::TextUpdated);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].name, "Month");
    const auto values = recorder.OfType(QAccessible::ValueChanged);
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(values[0].name, "Month");
}

TEST(BitmapButtonTest, ShowsThePictureOfItsState)
{
    QPixmap normal(10, 10);
    normal.fill(Qt::red);
    QPixmap pressed(10, 10);
    pressed.fill(Qt::blue);
    QPixmap disabled(10, 10);
    disabled.fill(Qt::gray);
    CHandBitmapButton button;
    // The pictures go in the order normal, pressed, focused, disabled; the empty third one leaves
    // the button without a picture for the focus.
    ASSERT_TRUE(button.SetPictures(normal, pressed, QPixmap(), disabled));
    button.SizeToContent();
    EXPECT_EQ(button.size(), QSize(10, 10));
    EXPECT_EQ(Render(&button).pixel(5, 5), QColor(Qt::red).rgb());
    button.setDown(true);
    EXPECT_EQ(Render(&button).pixel(5, 5), QColor(Qt::blue).rgb());
    button.setDown(false);
    button.setEnabled(false);
    EXPECT_EQ(Render(&button).pixel(5, 5), QColor(Qt::gray).rgb());
}

// Without a picture for the focus, the focus is a dotted frame two pixels in: every other pixel
// of its edge inverted, the rest of the picture as it was.
TEST(BitmapButtonTest, TheFocusIsADottedFrameWhereThereIsNoFocusedPicture)
{
    QWidget window;
    QPixmap normal(10, 10);
    normal.fill(Qt::red);
    auto* button = new CHandBitmapButton(&window);
    button->SetPictures(normal);
    button->SizeToContent();
    window.show();
    QApplication::setActiveWindow(&window);
    button->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(button->hasFocus());
    const QImage shot = Render(button);
    const QRgb red = QColor(Qt::red).rgb();
    // Inverting each channel of red (255, 0, 0) gives (0, 255, 255), which is cyan.
    const QRgb inverted = QColor(Qt::cyan).rgb();
    struct Case {
        QPoint pixel;
        QRgb colour;
    };
    // In a picture of 10 by 10 the frame runs from 2 to 7 on both axes. Along it the pixels with
    // an even x + y are inverted: (2, 2) and (7, 3) are, (3, 2) and (7, 2) are not. The last three
    // rows lie inside or outside the frame and stay red, although their sums are even too.
    const Case cases[] = {
        {{2, 2}, inverted}, {{3, 2}, red},      {{4, 2}, inverted}, {{6, 2}, inverted},
        {{7, 2}, red},      {{7, 3}, inverted}, {{7, 4}, red},      {{7, 7}, inverted},
        {{6, 7}, red},      {{3, 7}, inverted}, {{2, 7}, red},      {{2, 6}, inverted},
        {{2, 3}, red},      {{5, 5}, red},      {{0, 0}, red},      {{1, 1}, red},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shot.pixel(c.pixel), c.colour) << c.pixel.x() << "," << c.pixel.y();
    }
    // With a picture of its own for the focus, that picture alone.
    QPixmap focusedPicture(10, 10);
    focusedPicture.fill(Qt::green);
    button->SetPictures(normal, QPixmap(), focusedPicture);
    // This pixel was a dot of the frame before; plain green shows that no frame is drawn over a
    // focused picture.
    EXPECT_EQ(Render(button).pixel(2, 2), QColor(Qt::green).rgb());
}

}  // namespace
