// After a modal dialog, the window it belonged to is active again, unless another window of the
// program is.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPushButton>

#include "platform/ui/FileDialog.h"
#include "tests/support/ui/WidgetTestSupport.h"

namespace {

// The window system gave the window the focus, but the widgets took no activation from it.
TEST(FileDialogTest, AWindowLeftInactiveAfterADialogIsActivatedAgain)
{
    QDialog window;
    auto* button = new QPushButton(&window);
    window.show();
    QApplication::processEvents();
    QApplication::setActiveWindow(nullptr);
    QApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), nullptr);

    ReactivateAfterDialog(button);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &window);
}

TEST(FileDialogTest, AnotherActiveWindowKeepsBeingActive)
{
    QDialog window;
    QDialog other;
    window.show();
    other.show();
    QApplication::processEvents();
    QApplication::setActiveWindow(&other);

    ReactivateAfterDialog(&window);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &other);
}

}  // namespace
