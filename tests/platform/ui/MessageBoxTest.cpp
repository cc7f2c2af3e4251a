// The message box as the programs show it: the answer Enter gives, and room for its caption in
// a window frame whose icon and buttons sit beside a bold title.

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QMessageBox>
#include <QPushButton>

#include "platform/ui/MessageBox.h"
#include "tests/support/ui/WidgetTestSupport.h"

namespace {

TEST(MessageBoxTest, EnterGivesTheDefaultAnswerTheRequestAsksFor)
{
    TestApp();
    struct Case {
        MessageBoxButtons buttons;
        std::optional<MessageBoxResult> asked;
        QMessageBox::StandardButton wanted;
    };
    const Case cases[] = {
        {MessageBoxButtons::YesNo, MessageBoxResult::No, QMessageBox::No},
        {MessageBoxButtons::YesNo, MessageBoxResult::Yes, QMessageBox::Yes},
        {MessageBoxButtons::OkCancel, MessageBoxResult::Cancel, QMessageBox::Cancel},
    };
    for (const Case& c : cases) {
        const auto box = BuildMessageBox(
            nullptr, {QStringLiteral("Replace it?"), QStringLiteral("Fotavel"), c.buttons,
                      MessageBoxIcon::Question, c.asked});
        EXPECT_EQ(box->defaultButton(), box->button(c.wanted)) << static_cast<int>(c.wanted);
    }
}

// A short text under a longer caption: the box is as wide as the caption in bold with the
// frame's icon and three buttons beside it.
TEST(MessageBoxTest, TheCaptionShowsWholeAboveAShortText)
{
    TestApp();
    for (const char* caption : {"JPEG Fatal Error", "A caption far longer than the text below"}) {
        const auto box = BuildMessageBox(
            nullptr, {QStringLiteral("Empty input file"), QString::fromUtf8(caption),
                      MessageBoxButtons::Ok, MessageBoxIcon::Error});
        box->show();
        QFont bold = box->font();
        bold.setBold(true);
        const QFontMetrics metrics(bold);
        const int frameControls = 4 * metrics.height();
        EXPECT_GE(box->width(), metrics.horizontalAdvance(box->windowTitle()) + frameControls)
            << caption;
        box->hide();
    }
}

}  // namespace
