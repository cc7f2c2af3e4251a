#include <gtest/gtest.h>

#include "calendar/ui/controls/HandControls.h"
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
    for (QWidget* hand : std::initializer_list<QWidget*>{&button, &radio, &bitmapButton, &spin}) {
        EXPECT_EQ(hand->cursor().shape(), Qt::PointingHandCursor) << hand->metaObject()->className();
    }
    EXPECT_EQ(caption.cursor().shape(), Qt::ArrowCursor);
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
    other.setFocus();

    Click(&field, QPoint(30, 10));
    SendMouse(&field, QEvent::MouseButtonDblClick, QPoint(30, 10));
    SendMouse(&field, QEvent::MouseButtonRelease, QPoint(30, 10));
    Click(&field, QPoint(30, 10), Qt::RightButton);
    // A drag across the text selects nothing either.
    SendMouse(&field, QEvent::MouseButtonPress, QPoint(2, 10));
    SendMouse(&field, QEvent::MouseMove, QPoint(110, 10));
    SendMouse(&field, QEvent::MouseButtonRelease, QPoint(110, 10));

    EXPECT_EQ(window.focusWidget(), &other);
    EXPECT_FALSE(field.hasSelectedText());
    EXPECT_TRUE(field.isReadOnly());
    EXPECT_EQ(field.text(), "September");
}

class SpinArrowTest : public ::testing::Test {
protected:
    SpinArrowTest()
    {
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
    spin_.OnRepeatTimer();
    spin_.OnRepeatTimer();
    EXPECT_EQ(ups_, 3);
    SendMouse(&spin_, QEvent::MouseMove, QPoint(7, 17));
    spin_.OnRepeatTimer();
    EXPECT_EQ(ups_, 3);
    EXPECT_EQ(downs_, 0);
    SendMouse(&spin_, QEvent::MouseMove, QPoint(7, 4));
    spin_.OnRepeatTimer();
    EXPECT_EQ(ups_, 4);
    SendMouse(&spin_, QEvent::MouseButtonRelease, QPoint(7, 4));
    spin_.OnRepeatTimer();
    EXPECT_EQ(ups_, 4);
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

}  // namespace
