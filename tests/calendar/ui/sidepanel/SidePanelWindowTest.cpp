// The telephone book and the notes in the main window: the focus when it opens, Enter on a
// focused button, and entries of any script kept through a save and a new start.

#include <QAbstractButton>
#include <QKeyEvent>
#include <QTreeView>

#include "calendar/ui/sidepanel/EntryPairsModel.h"
#include "calendar/ui/sidepanel/SidePanelLists.h"
#include "resources/ResourceIds.h"
#include "shared/controls/CTextPopup.h"
#include "tests/calendar/ui/mainwindow/CalendarWindowFixture.h"
#include "tests/calendar/ui/sidepanel/EntryDialogAnswers.h"

using namespace calendar_test;
using namespace CalendarIds;

namespace {

using SidePanelWindowTest = CalendarWindowTest;

void ShowActive(QWidget& window)
{
    window.show();
    window.activateWindow();
    QApplication::setActiveWindow(&window);
}

// The side panel lies outside the narrow window at the start: the first control in reading
// order takes the focus, and the buttons act on the telephone book until a list takes it.
TEST_F(SidePanelWindowTest, AControlInTheNarrowWindowTakesTheFocusFirstAndEnterPressesAButton)
{
    folder_.AddText("065.TXT", "Day sixty-five\r\n");  // 5 March 2000 is day 65
    StartAt(2000, 3, 5);
    ShowActive(Window());
    // The text of the day has the focus while it is shown, and gives it back.
    auto* popup = Window().findChild<CTextPopup*>();
    ASSERT_TRUE(popup && popup->IsOpen());
    FireTimer(*popup, "lifetime");
    EXPECT_FALSE(popup->IsOpen());
    QWidget* focused = QApplication::focusWidget();
    EXPECT_EQ(focused, Control(kMonthSpin));
    ASSERT_NE(focused, nullptr);
    EXPECT_TRUE(
        Window().rect().contains(QRect(focused->mapTo(&Window(), QPoint()), focused->size())));
    EXPECT_EQ(Window().SidePanel().EditTarget(), SidePanelLists::Target::TelephoneBook);

    auto* notes = static_cast<QAbstractButton*>(Control(kNotesButton));
    notes->setFocus();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(notes, &enter);
    EXPECT_TRUE(Window().SidePanelShown());
    EXPECT_TRUE(Window().isVisible());

    // Where no control takes Enter, it closes the window.
    Control(kPhoneList)->setFocus();
    QApplication::sendEvent(Control(kPhoneList), &enter);
    EXPECT_EQ(Window().result(), QDialog::Accepted);
}

TEST_F(SidePanelWindowTest, EntriesOfAnyScriptSurviveASaveAndANewStartInWindowOrder)
{
    StartAt(2000, 3, 5);
    {
        ScopedEntryDialogAnswers answers({{"東京駅", "03-1234"},
                                          {"Łukasz Żółć", "+48 12 345"},
                                          {"anna", "1"},
                                          {"Ümlaut note", "line one\nline two"}});
        auto* add = static_cast<QAbstractButton*>(Control(kAddButton));
        add->click();
        add->click();
        add->click();
        static_cast<QAbstractButton*>(Control(kTargetSwitch))->click();
        add->click();
    }
    const EntryPairsModel& shown = Window().SidePanel().PhoneModel();
    QStringList rows;
    for (int row = 0; row < shown.rowCount(); ++row) rows << shown.index(row, 0).data().toString();
    EXPECT_EQ(rows, QStringList({"anna", "Łukasz Żółć", "東京駅"}));

    window_.reset();  // saves
    DataFileContent saved;
    ASSERT_EQ(LoadDataFile(folder_.DataFilePath(), saved), DataFileLoadResult::Loaded);
    EXPECT_EQ(saved.names, (std::vector<std::string>{"anna", "Łukasz Żółć", "東京駅"}));
    EXPECT_EQ(saved.numbers, (std::vector<std::string>{"1", "+48 12 345", "03-1234"}));
    EXPECT_EQ(saved.headers, std::vector<std::string>{"Ümlaut note"});
    EXPECT_EQ(saved.messages, std::vector<std::string>{"line one\r\nline two"});

    StartAt(2000, 3, 6);
    const EntryPairsModel& again = Window().SidePanel().PhoneModel();
    ASSERT_EQ(again.rowCount(), 3);
    EXPECT_EQ(again.index(1, 0).data().toString(), "Łukasz Żółć");
    EXPECT_EQ(again.index(2, 1).data().toString(), "03-1234");
    EXPECT_EQ(Window().SidePanel().NotesModel().index(0, 0).data().toString(), "Ümlaut note");
}

}  // namespace
