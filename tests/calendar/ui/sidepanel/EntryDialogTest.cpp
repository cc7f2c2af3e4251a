// The entry dialogs 187 and 188: nothing typed is lost to an empty field or changed on the way,
// Cancel cancels, Enter in the message starts a new line, and the frame is a modal one.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <string>

#include "calendar/ui/sidepanel/CNoteEntryDlg.h"
#include "calendar/ui/sidepanel/CPhoneEntryDlg.h"
#include "resources/ResourceIds.h"
#include "tests/support/ui/TestApplication.h"
#include "tests/support/ui/WindowProbes.h"

using namespace CalendarIds;

namespace {

void Press(CEntryDlg& dialog, int button)
{
    static_cast<QPushButton*>(FindControl(dialog, button))->click();
}

// Texts compared without printing tens of thousands of characters when they differ.
::testing::AssertionResult Same(const std::string& got, const std::string& expected)
{
    if (got == expected) return ::testing::AssertionSuccess();
    std::size_t at = 0;
    while (at < got.size() && at < expected.size() && got[at] == expected[at]) ++at;
    return ::testing::AssertionFailure()
           << got.size() << " bytes instead of " << expected.size() << ", differing from byte "
           << at << ": \"" << got.substr(at, 20) << "\" instead of \"" << expected.substr(at, 20)
           << "\"";
}

TEST(EntryDialogTest, OkWithAnEmptyFieldKeepsTheDialogOpenAndNamesTheField)
{
    struct Case {
        const char* name;
        const char* number;
        int emptyField;
        const char* missing;
    };
    for (const Case& c : {Case{"", "555", kPhoneNameEdit, "Please type a name."},
                          Case{"Anna", "", kPhoneNumberEdit, "Please type a number."}}) {
        CPhoneEntryDlg dialog(c.name, c.number);
        EXPECT_EQ(dialog.windowTitle(), "Add/Edit entry");
        dialog.show();
        Press(dialog, CommonIds::kOk);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.MissingFieldText(), c.missing);
        EXPECT_EQ(dialog.Name(), c.name);
        EXPECT_EQ(dialog.Number(), c.number);
        EXPECT_EQ(dialog.focusWidget(), FindControl(dialog, c.emptyField));

        dialog.SetFieldText(c.emptyField, "filled");
        Press(dialog, CommonIds::kOk);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }

    CNoteEntryDlg note("", "a message");
    note.show();
    Press(note, CommonIds::kOk);
    EXPECT_TRUE(note.isVisible());
    EXPECT_EQ(note.MissingFieldText(), "Please type a header.");
    EXPECT_EQ(note.Message(), "a message");
    Press(note, CommonIds::kCancel);
    EXPECT_EQ(note.result(), QDialog::Rejected);
    EXPECT_FALSE(note.isVisible());

    CNoteEntryDlg emptyMessage("Header", "");
    Press(emptyMessage, CommonIds::kOk);
    EXPECT_EQ(emptyMessage.result(), QDialog::Accepted);
}

TEST(EntryDialogTest, EnterInTheMessageStartsANewLineAndLinesAreKept)
{
    CNoteEntryDlg dialog("Shopping", "milk\r\nbread");
    dialog.show();
    auto* message = static_cast<QPlainTextEdit*>(FindControl(dialog, kNoteMessageEdit));
    EXPECT_EQ(message->toPlainText(), "milk\nbread");
    message->setFocus();
    message->moveCursor(QTextCursor::End);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(message, &enter);
    message->insertPlainText("eggs");
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.Message(), "milk\r\nbread\r\neggs");
    EXPECT_EQ(dialog.Header(), "Shopping");
}

// No-break spaces, line separators, tabs and texts of any length come back as they were shown
// or typed.
TEST(EntryDialogTest, TextsComeBackUnchanged)
{
    const std::string longText = std::string(40000, 'x') + "end";
    struct Case {
        const char* what;
        std::string first, second;  // as the dialog opens with them, and as it gives them back
    };
    const Case phones[] = {
        {"no-break spaces", "Anna\u00A0Berg", "555\u00A00101"},
        {"past 32767 characters", longText, longText},
        {"tab and trailing spaces", "A\tB  ", " 1 "},
    };
    for (const Case& c : phones) {
        CPhoneEntryDlg dialog(c.first, c.second);
        EXPECT_TRUE(Same(dialog.Name(), c.first)) << c.what;
        EXPECT_TRUE(Same(dialog.Number(), c.second)) << c.what;
    }
    const Case notes[] = {
        {"no-break spaces", "Shop\u00A0list", "milk\u00A01\u00A0l\r\nbread"},
        {"line separator inside a line", "Poem", "one\u2028still one\r\ntwo"},
        {"past 32767 characters", longText, longText},
        {"empty lines and spaces", " h ", "\r\n  \r\n\tend\r\n"},
    };
    for (const Case& c : notes) {
        CNoteEntryDlg dialog(c.first, c.second);
        EXPECT_TRUE(Same(dialog.Header(), c.first)) << c.what;
        EXPECT_TRUE(Same(dialog.Message(), c.second)) << c.what;
    }

    // Typed (or pasted) into empty fields: all of it is kept.
    CPhoneEntryDlg typed("", "");
    static_cast<QLineEdit*>(FindControl(typed, kPhoneNameEdit))->insert(QString::fromStdString(longText));
    static_cast<QLineEdit*>(FindControl(typed, kPhoneNumberEdit))->insert(QStringLiteral("1\u00A02"));
    EXPECT_TRUE(Same(typed.Name(), longText));
    EXPECT_EQ(typed.Number(), "1\u00A02");
    CNoteEntryDlg typedNote("", "");
    auto* message = static_cast<QPlainTextEdit*>(FindControl(typedNote, kNoteMessageEdit));
    message->insertPlainText(QStringLiteral("a\u00A0b\nc"));
    EXPECT_EQ(typedNote.Message(), "a\u00A0b\r\nc");
}

// Like every modal window of the programs: a title and a close button, nothing to minimise or
// maximise.
TEST(EntryDialogTest, TheFrameHasATitleAndACloseButtonOnly)
{
    CPhoneEntryDlg phone("", "");
    CNoteEntryDlg note("", "");
    for (const CEntryDlg* dialog : {static_cast<const CEntryDlg*>(&phone),
                                    static_cast<const CEntryDlg*>(&note)}) {
        const Qt::WindowFlags flags = dialog->windowFlags();
        EXPECT_TRUE(flags.testFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint));
        EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    }
}

// A listener hears each field by the label before it; the field the focus goes back to after an
// OK with it empty tells what is missing.
TEST(EntryDialogTest, FieldsAreNamedByTheirLabelsAndTellWhatIsMissing)
{
    CPhoneEntryDlg phone("", "555");
    CNoteEntryDlg note("", "");
    struct Case {
        const CEntryDlg* dialog;
        int field;
        QAccessible::Role role;
        const char* name;
    };
    const Case cases[] = {
        {&phone, kPhoneNameEdit, QAccessible::EditableText, "Name"},
        {&phone, kPhoneNumberEdit, QAccessible::EditableText, "Number"},
        {&note, kNoteHeaderEdit, QAccessible::EditableText, "Header"},
        {&note, kNoteMessageEdit, QAccessible::EditableText, "Message"},
    };
    for (const Case& c : cases) {
        QAccessibleInterface* read =
            QAccessible::queryAccessibleInterface(FindControl(*c.dialog, c.field));
        EXPECT_EQ(read->role(), c.role) << c.name;
        EXPECT_EQ(read->text(QAccessible::Name), c.name);
    }
    phone.show();
    Press(phone, CommonIds::kOk);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(FindControl(phone, kPhoneNameEdit))
                  ->text(QAccessible::Description),
              "Please type a name.");
}

}  // namespace
