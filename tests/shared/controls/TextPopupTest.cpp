#include <gtest/gtest.h>

#include <QAccessible>
#include <QTimer>
#include <QTimerEvent>
#include <map>

#include "shared/controls/CTextPopup.h"
#include "tests/support/ui/WidgetTestSupport.h"
#include "tests/support/ui/WindowProbes.h"

namespace {

using Lines = std::vector<TextPopupLine>;

TEST(TextPopupLayoutTest, LinesAndTheirTops)
{
    const QString sunset =
        "The picture\r\n\r\n'Sunset'\r\n\r\nhas been added to the calendar.\r\n";
    EXPECT_EQ(LayoutTextPopupLines(sunset, 240, 16),
              (Lines{{"The picture", 80},
                     {"", 96},
                     {"'Sunset'", 112},
                     {"", 128},
                     {"has been added to the calendar.", 144}}));
    // Without a line feed: one line at the line height, its last character gone.
    EXPECT_EQ(LayoutTextPopupLines("Hello", 240, 16), (Lines{{"Hell", 16}}));
    // A leading line feed ends the drawing at once; a lone carriage return is an empty line.
    EXPECT_TRUE(LayoutTextPopupLines("\nnever shown\r\n", 240, 16).empty());
    EXPECT_EQ(LayoutTextPopupLines("\r\nsecond\r\n", 240, 16),
              (Lines{{"", 96}, {"second", 112}}));
    // More lines than fit start at the line height; a last line without line feed loses a character.
    EXPECT_EQ(LayoutTextPopupLines("a\r\nb\r\nc\r\nlast", 40, 16),
              (Lines{{"a", 16}, {"b", 32}, {"c", 48}, {"las", 64}}));
    EXPECT_TRUE(LayoutTextPopupLines("", 240, 16).empty());
}

class TextPopupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestApp();
        window_.resize(500, 400);
        frame_ = new QWidget(&window_);
        frame_->setGeometry(9, 0, 330, 250);
        other_ = new QWidget(&window_);
        other_->setFocusPolicy(Qt::StrongFocus);
        other_->setGeometry(0, 300, 50, 20);
        window_.show();
        other_->setFocus();
    }

    QWidget window_;
    QWidget* frame_ = nullptr;
    QWidget* other_ = nullptr;
};

TEST_F(TextPopupTest, CalendarPopupLiesOverItsFrameAndClosesWithItsTimer)
{
    CTextPopup popup(&window_);
    popup.Show(frame_, "Text of the day\r\n", 15000);
    ASSERT_TRUE(popup.IsOpen());
    EXPECT_TRUE(popup.isVisible());
    EXPECT_EQ(popup.geometry(), QRect(13, 4, 321, 241));

    auto* lifetime = popup.findChild<QTimer*>("lifetime");
    ASSERT_NE(lifetime, nullptr);
    EXPECT_TRUE(lifetime->isActive());
    EXPECT_TRUE(lifetime->isSingleShot());
    EXPECT_EQ(lifetime->interval(), 15000);
    // Another timer's event, to the popup or to its timer, closes nothing.
    for (QObject* receiver : {static_cast<QObject*>(&popup), static_cast<QObject*>(lifetime)}) {
        QTimerEvent other(lifetime->timerId() + 1000);
        QCoreApplication::sendEvent(receiver, &other);
        EXPECT_TRUE(popup.IsOpen());
    }
    FireTimer(*lifetime);
    EXPECT_FALSE(popup.IsOpen());
    EXPECT_FALSE(lifetime->isActive());
    EXPECT_FALSE(popup.isVisible());
    // The focus goes back where it was.
    EXPECT_EQ(window_.focusWidget(), other_);
}

TEST_F(TextPopupTest, AdderVariantCopiesAtMost511Characters)
{
    CTextPopup popup(&window_, TextPopupVariant::Adder());
    popup.Show(frame_, QString(600, u'x'), 3000);
    EXPECT_EQ(popup.geometry(), QRect(14, 5, 320, 240));
    EXPECT_EQ(popup.Text().size(), 511);
}

TEST_F(TextPopupTest, ASecondShowingReplacesTheFirst)
{
    CTextPopup popup(&window_);
    popup.Show(frame_, "first\r\n", 15000);
    popup.Show(frame_, "second\r\n", 15000);
    EXPECT_TRUE(popup.IsOpen());
    EXPECT_EQ(popup.Text(), "second\r\n");
    FireTimer(popup, "lifetime");
    EXPECT_FALSE(popup.IsOpen());
}

TEST_F(TextPopupTest, AKeyOrAMouseButtonClosesItEarly)
{
    CTextPopup popup(&window_);
    popup.Show(frame_, "text\r\n", 15000);
    SendKey(&popup, Qt::Key_A);
    EXPECT_FALSE(popup.IsOpen());

    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
        popup.Show(frame_, "text\r\n", 15000);
        SendMouse(&popup, QEvent::MouseButtonPress, QPoint(50, 50), button);
        EXPECT_FALSE(popup.IsOpen()) << button;
    }
}

TEST_F(TextPopupTest, FollowsItsFrameWhenRepositioned)
{
    CTextPopup popup(&window_);
    popup.Show(frame_, "text\r\n", 15000);
    frame_->move(40, 20);
    popup.Reposition(frame_);
    EXPECT_EQ(popup.pos(), QPoint(44, 24));
}

TEST_F(TextPopupTest, GradientAndWhiteLines)
{
    CTextPopup popup(&window_);
    popup.Show(frame_, "\nnothing\r\n", 15000);
    QImage image = Render(&popup);
    // Column x has 110 - 38x/321, 156 - 62x/321, 218 - 82x/321, each rounded to the nearest:
    // at 160 the red is 110 - 18.94, so 91 (and not 92).
    struct Column {
        int x;
        QRgb colour;
    };
    for (const Column& c : {Column{0, qRgb(110, 156, 218)}, Column{100, qRgb(98, 137, 192)},
                            Column{160, qRgb(91, 125, 177)}, Column{320, qRgb(72, 94, 136)}}) {
        for (int y : {0, 120, 240}) {
            EXPECT_EQ(image.pixel(c.x, y) & 0xFFFFFF, c.colour & 0xFFFFFF) << c.x << ", " << y;
        }
    }
    // The gradient's red never passes 110: anything brighter is text.
    const auto text = [](const QColor& pixel) { return pixel.red() > 160; };
    EXPECT_FALSE(HasPixelWhere(image, image.rect(), text));

    popup.Show(frame_, "Text of the day\r\n", 15000);
    image = Render(&popup);
    // One line feed in a popup 241 high: the line's top is ((241 / L - 1) >> 1) * L for the
    // font's line height L, a multiple of L near the middle.
    const std::map<int, int> topForLineHeight = {
        {8, 112},  {9, 108},  {10, 110}, {11, 110}, {12, 108}, {13, 104}, {14, 112},
        {15, 105}, {16, 112}, {17, 102}, {18, 108}, {19, 95},  {20, 100}, {21, 105},
        {22, 88},  {23, 92},  {24, 96},  {25, 100}, {26, 104}, {27, 81},  {28, 84},
        {29, 87},  {30, 90},  {31, 93},  {32, 96},  {33, 99},  {34, 102}, {35, 70},
    };
    const int lineHeight = popup.fontMetrics().height();
    ASSERT_TRUE(topForLineHeight.count(lineHeight)) << "line height " << lineHeight;
    const int top = topForLineHeight.at(lineHeight);
    EXPECT_TRUE(HasPixelWhere(image, QRect(0, top, 321, lineHeight), text));
    EXPECT_FALSE(HasPixelWhere(image, QRect(0, 0, 321, top), text));
    EXPECT_FALSE(HasPixelWhere(image, QRect(0, top + lineHeight, 321, 241), text));
}

// The popup takes the focus when it opens; a listener then hears it as a notification named by
// its text.
TEST_F(TextPopupTest, ReadAsANotificationOfItsText)
{
    CTextPopup popup(&window_);
    popup.Show(frame_, "A cold bright day\r\nfor a long walk.\r\n", 15000);
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(&popup);
    EXPECT_EQ(read->role(), QAccessible::Notification);
    EXPECT_EQ(read->text(QAccessible::Name), "A cold bright day\nfor a long walk.");
    popup.Show(frame_, "Another day\r\n", 15000);
    EXPECT_EQ(read->text(QAccessible::Name), "Another day");
}

}  // namespace
