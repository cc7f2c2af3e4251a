/*
 * Checks a label that can open its own text. Plain until it is told to open on a click, it then
 * answers the mouse and the Enter key alike and tells screen readers that it is a link; a shell
 * recorder collects what it opens. Its font changes and its background are checked apart from
 * that.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QFontInfo>
#include <QKeyEvent>

#include "platform/ui/ShellOpen.h"
#include "shared/controls/CLinkLabel.h"
#include "tests/support/ui/ScopedShellRecorder.h"
#include "tests/support/ui/WidgetTestSupport.h"

namespace {

TEST(LinkLabelTest, FontSizeSurvivesBoldAndKeepsTheFace)
{
    TestApp();
    CLinkLabel label;
    const QString family = label.font().family();
    label.SetFontSize(14);
    // Bold comes after the size and may change the weight alone; a font built anew here would lose
    // the 14 pixels.
    label.SetBold(true);
    EXPECT_EQ(label.font().pixelSize(), 14);
    EXPECT_EQ(label.font().weight(), QFont::Bold);
    EXPECT_EQ(label.font().family(), family);
    label.SetBold(false);
    EXPECT_EQ(label.font().pixelSize(), 14);
    EXPECT_EQ(label.font().weight(), QFont::Normal);
}

TEST(LinkLabelTest, BackgroundIsButtonFaceNotTheWindowsOwn)
{
    TestApp();
    QWidget window;
    QPalette colors = window.palette();
    // Two clearly different colours show which palette role was painted.
    colors.setColor(QPalette::Window, QColor(10, 200, 10));
    colors.setColor(QPalette::Button, QColor(200, 10, 10));
    window.setPalette(colors);
    window.setAutoFillBackground(true);
    window.resize(200, 100);
    CLinkLabel label(&window);
    label.setGeometry(10, 10, 100, 30);
    window.show();
    const QImage image = Render(&window);
    // The point 12, 12 lies two pixels inside the label at 10, 10, and 150, 80 lies outside its
    // 100 by 30; the mask drops the alpha byte.
    EXPECT_EQ(image.pixel(12, 12) & 0xFFFFFF, qRgb(200, 10, 10) & 0xFFFFFF);
    EXPECT_EQ(image.pixel(150, 80) & 0xFFFFFF, qRgb(10, 200, 10) & 0xFFFFFF);
}

TEST(LinkLabelTest, OpensItsTextOnlyWhenItTakesClicks)
{
    TestApp();
    ScopedShellRecorder shell;
    CLinkLabel label;
    label.setText("Version 3.1");
    label.resize(100, 20);
    label.show();
    Click(&label, QPoint(5, 5));
    EXPECT_TRUE(shell.Opened().empty());
    label.SetOpensOnClick(true);
    Click(&label, QPoint(5, 5));
    ASSERT_EQ(shell.Opened().size(), 1u);
    EXPECT_EQ(shell.Opened()[0].target, "Version 3.1");
}

// A label that opens its text is a link for a listener, which Tab reaches and Enter opens; one
// that does not is plain text, out of the keyboard's way.
TEST(LinkLabelTest, ALabelThatOpensIsALinkForTheKeyboardToo)
{
    TestApp();
    ScopedShellRecorder shell;
    CLinkLabel label;
    label.setText("https://example.org");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&label)->role(), QAccessible::StaticText);
    EXPECT_EQ(label.focusPolicy(), Qt::NoFocus);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // sendEvent does not take ownership, so the same key press can be sent again below.
    QApplication::sendEvent(&label, &enter);
    EXPECT_TRUE(shell.Opened().empty());

    label.SetOpensOnClick(true);
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(&label);
    EXPECT_EQ(read->role(), QAccessible::Link);
    EXPECT_EQ(read->text(QAccessible::Name), "https://example.org");
    // The policy is a set of bits, so this also holds when a click may give the focus.
    EXPECT_TRUE(label.focusPolicy() & Qt::TabFocus);
    QApplication::sendEvent(&label, &enter);
    ASSERT_EQ(shell.Opened().size(), 1u);
    EXPECT_EQ(shell.Opened()[0].target, "https://example.org");
}

}  // namespace
