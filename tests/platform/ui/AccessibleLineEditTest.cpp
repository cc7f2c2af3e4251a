// How a screen reader reads a line edit: its text whole, as one run of attributes, and the word,
// character or line around any offset, also at the end of the text and on spaces without a word
// (where Qt's own search never ends).

#include <gtest/gtest.h>

#include <QAccessible>
#include <QLineEdit>

#include "platform/ui/AccessibleLineEdit.h"
#include "tests/support/ui/WidgetTestSupport.h"

namespace {

QAccessibleTextInterface* TextOf(QLineEdit& edit)
{
    InstallAccessibleLineEdit();
    return QAccessible::queryAccessibleInterface(&edit)->textInterface();
}

TEST(AccessibleLineEditTest, TheTextIsOneRunOfAttributes)
{
    QLineEdit edit(QStringLiteral("Harbour at dusk"));
    QAccessibleTextInterface* text = TextOf(edit);
    ASSERT_NE(text, nullptr);
    for (int offset : {0, 7, 14}) {
        int start = -1;
        int end = -1;
        text->attributes(offset, &start, &end);
        EXPECT_EQ(start, 0) << offset;
        EXPECT_EQ(end, 15) << offset;
    }
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&edit)->text(QAccessible::Value),
              "Harbour at dusk");
}

TEST(AccessibleLineEditTest, ThePieceAroundAnOffset)
{
    enum class Side { At, Before, After };
    struct Case {
        const char* text;
        int offset;
        QAccessible::TextBoundaryType boundary;
        Side side;
        const char* piece;
        int start;
        int end;
    };
    using B = QAccessible::TextBoundaryType;
    const Case cases[] = {
        {"Harbour at dusk", 3, B::WordBoundary, Side::At, "Harbour ", 0, 8},
        {"Harbour at dusk", 8, B::WordBoundary, Side::Before, "Harbour ", 0, 8},
        {"Harbour at dusk", 8, B::WordBoundary, Side::After, "dusk", 11, 15},
        {"Harbour at dusk", 14, B::WordBoundary, Side::At, "dusk", 11, 15},
        // At the end, after the last letter typed: nothing there, the last word before it.
        {"Harbour at dusk", 15, B::WordBoundary, Side::At, "", 15, 15},
        {"Harbour at dusk", 15, B::WordBoundary, Side::Before, "dusk", 11, 15},
        {"H", 1, B::WordBoundary, Side::At, "", 1, 1},
        {" ", 0, B::WordBoundary, Side::At, " ", 0, 1},
        {"a ", 1, B::SentenceBoundary, Side::At, "a ", 0, 2},
        {"Harbour at dusk", 14, B::LineBoundary, Side::At, "Harbour at dusk", 0, 15},
        {"Harbour at dusk", 14, B::LineBoundary, Side::After, "", 15, 15},
        {"Harbour at dusk", 14, B::CharBoundary, Side::At, "k", 14, 15},
        {"Harbour at dusk", 0, B::CharBoundary, Side::Before, "", 0, 0},
        {"", 0, B::WordBoundary, Side::At, "", 0, 0},
    };
    for (const Case& c : cases) {
        QLineEdit edit(QString::fromUtf8(c.text));
        QAccessibleTextInterface* text = TextOf(edit);
        int start = -1;
        int end = -1;
        const QString piece =
            c.side == Side::At       ? text->textAtOffset(c.offset, c.boundary, &start, &end)
            : c.side == Side::Before ? text->textBeforeOffset(c.offset, c.boundary, &start, &end)
                                     : text->textAfterOffset(c.offset, c.boundary, &start, &end);
        const std::string what = std::string(c.text) + " @" + std::to_string(c.offset);
        EXPECT_EQ(piece, c.piece) << what;
        EXPECT_EQ(start, c.start) << what;
        EXPECT_EQ(end, c.end) << what;
    }
}

// Typing through the reading changes the text as typing would; a read-only field stays as it is.
TEST(AccessibleLineEditTest, EditsGoThroughToTheField)
{
    QLineEdit edit(QStringLiteral("Harbour dusk"));
    // The reading installed before the first query: Qt keeps the first interface of an object.
    ASSERT_NE(TextOf(edit), nullptr);
    auto* editable = static_cast<QAccessibleEditableTextInterface*>(
        QAccessible::queryAccessibleInterface(&edit)->interface_cast(
            QAccessible::EditableTextInterface));
    ASSERT_NE(editable, nullptr);
    editable->insertText(8, QStringLiteral("at "));
    EXPECT_EQ(edit.text(), "Harbour at dusk");
    editable->deleteText(0, 8);
    EXPECT_EQ(edit.text(), "at dusk");
    edit.setReadOnly(true);
    editable->replaceText(0, 2, QStringLiteral("in"));
    EXPECT_EQ(edit.text(), "at dusk");
}

}  // namespace
