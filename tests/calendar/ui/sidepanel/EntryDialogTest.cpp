// The entry dialogs 187 and 188: nothing typed is lost to an empty field, Cancel cancels, and
// Enter in the message starts a new line.

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>

#include "calendar/ui/sidepanel/CNoteEntryDlg.h"
#include "calendar/ui/sidepanel/CPhoneEntryDlg.h"
#include "resources/ResourceIds.h"
#include "tests/calendar/ui/mainwindow/CalendarTestFolder.h"

using namespace calendar_test;
using namespace CalendarIds;

namespace {

void Press(CEntryDlg& dialog, int button)
{
    static_cast<QPushButton*>(dialog.Control(button))->click();
}

TEST(EntryDialogTest, OkWithAnEmptyFieldKeepsTheDialogOpenAndNamesTheField)
{
    TestApplication();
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
        EXPECT_EQ(dialog.focusWidget(), dialog.Control(c.emptyField));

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
    TestApplication();
    CNoteEntryDlg dialog("Shopping", "milk\r\nbread");
    dialog.show();
    auto* message = static_cast<QPlainTextEdit*>(dialog.Control(kNoteMessageEdit));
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

}  // namespace
