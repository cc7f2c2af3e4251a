// The telephone book and the notes on their own: the side panel's controls of template 102 on a
// plain window, the entry dialogs and message boxes answered through their seams.

#include <gtest/gtest.h>

#include <QTest>
#include <QAbstractButton>
#include <QListView>
#include <QMouseEvent>
#include <QTreeView>
#include <functional>
#include <map>

#include "calendar/ui/sidepanel/EntryPairsModel.h"
#include "calendar/ui/controls/HandControls.h"
#include "calendar/ui/sidepanel/SidePanelLists.h"
#include "platform/ui/Accessibility.h"
#include "platform/ui/DialogUnits.h"
#include "platform/ui/MessageBox.h"
#include "resources/Resources.h"
#include "resources/layouts/CalendarMainLayout.h"
#include "tests/calendar/ui/sidepanel/EntryDialogAnswers.h"
#include "tests/support/ui/ScopedAccessibleRecorder.h"
#include "tests/support/ui/ScopedMessageBoxResponder.h"
#include "tests/support/ui/TestApplication.h"

using namespace CalendarIds;
using calendar_test::ScopedEntryDialogAnswers;
using Names = std::vector<std::string>;
using Target = SidePanelLists::Target;

namespace {

QImage Shot(QWidget* widget)
{
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QImage BitmapResource(int id)
{
    QImage image;
    image.loadFromData(LoadBitmapResource(id), "BMP");
    return image.convertToFormat(QImage::Format_RGB32);
}

class SidePanelTest : public ::testing::Test {
protected:
    // The side panel's controls on a window of their own, placed as in template 102.
    void Build()
    {
        window_ = std::make_unique<QWidget>();
        window_->resize(DluRect(0, 0, CalendarMainLayout::kWidenedWidth,
                                CalendarMainLayout::kHeight).size());
        lists_ = new SidePanelLists({data_.names, data_.numbers}, {data_.headers, data_.messages},
                                    window_.get());
        controls_.clear();
        for (const DialogControl& row : CalendarMainLayout::kLayout.controls) {
            if (QWidget* control = lists_->CreateControl(row)) {
                control->setGeometry(DluRect(row.x, row.y, row.width, row.height));
                controls_[row.id] = control;
            }
        }
        lists_->Fill();
        window_->show();
        window_->activateWindow();
        QApplication::setActiveWindow(window_.get());
    }

    void Press(int id) { static_cast<QAbstractButton*>(controls_.at(id))->click(); }
    void AddThroughDialog(const QString& first, const QString& second)
    {
        dialogs_.Add({first, second});
        Press(kAddButton);
    }

    static QStringList Shown(const QAbstractItemView* list, int column = 0)
    {
        QStringList texts;
        for (int row = 0; row < list->model()->rowCount(); ++row) {
            texts << list->model()->index(row, column).data().toString();
        }
        return texts;
    }
    static int Selected(const QAbstractItemView* list)
    {
        const QModelIndexList rows = list->selectionModel()->selectedRows();
        return rows.isEmpty() ? -1 : rows.front().row();
    }
    static void Select(QAbstractItemView* list, int row)
    {
        list->selectionModel()->setCurrentIndex(
            list->model()->index(row, 0),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }

    // A double-click on a row, as the mouse gives it.
    static void DoubleClickRow(QAbstractItemView* list, int row,
                               const std::function<void()>& beforeDoubleClick = {})
    {
        const QPoint point = list->visualRect(list->model()->index(row, 0)).center();
        QWidget* viewport = list->viewport();
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                                        QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, point, viewport->mapToGlobal(point), Qt::LeftButton,
                              type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                              Qt::NoModifier);
            QApplication::sendEvent(viewport, &event);
            if (type == QEvent::MouseButtonPress && beforeDoubleClick) beforeDoubleClick();
        }
    }
    // What a window manager does when a dialog opened from the list closes: the window is
    // active again and the list, its focus widget, gets the focus back.
    static void FocusComesBack(QWidget* list)
    {
        QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(list, &out);
        QFocusEvent in(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(list, &in);
    }
    // The colour of the list's empty area, below its rows.
    static QRgb EmptyAreaColour(QAbstractItemView* list)
    {
        const QImage image = list->viewport()->grab().toImage();
        return image.pixel(image.width() / 2, image.height() - 3) & 0xFFFFFF;
    }

    QTreeView* Phones() const { return static_cast<QTreeView*>(controls_.at(kPhoneList)); }
    QListView* Notes() const { return static_cast<QListView*>(controls_.at(kNotesList)); }
    CHandBitmapButton* TargetSwitch() const
    {
        return static_cast<CHandBitmapButton*>(controls_.at(kTargetSwitch));
    }
    QImage Lamp() const { return TargetSwitch()->CurrentPicture().toImage().convertToFormat(QImage::Format_RGB32); }

    DataFileContent data_;
    ScopedEntryDialogAnswers dialogs_;
    std::unique_ptr<QWidget> window_;
    SidePanelLists* lists_ = nullptr;
    std::map<int, QWidget*> controls_;
};

TEST_F(SidePanelTest, TelephoneBookKeepsCaseInsensitiveOrderWithEqualNamesOldestFirst)
{
    Build();
    EXPECT_EQ(Phones()->model()->headerData(0, Qt::Horizontal).toString(), "Name");
    EXPECT_EQ(Phones()->model()->headerData(1, Qt::Horizontal).toString(), "Number");
    AddThroughDialog("bob", "1");
    AddThroughDialog("Alice", "2");
    AddThroughDialog("alice", "3");
    EXPECT_EQ(Shown(Phones()), QStringList({"Alice", "alice", "bob"}));

    AddThroughDialog("Alice", "4");
    EXPECT_EQ(Shown(Phones()), QStringList({"Alice", "alice", "Alice", "bob"}));
    EXPECT_EQ(Shown(Phones(), 1), QStringList({"2", "3", "4", "1"}));
    // What is shown is what is stored, pair by pair.
    EXPECT_EQ(data_.names, (Names{"Alice", "alice", "Alice", "bob"}));
    EXPECT_EQ(data_.numbers, (Names{"2", "3", "4", "1"}));
    EXPECT_EQ(Selected(Phones()), -1);

    dialogs_.Add({"Cancelled", "5", false});
    Press(kAddButton);
    EXPECT_EQ(data_.names.size(), 4u);
}

TEST_F(SidePanelTest, ANameEditIsReinsertedAndANumberEditKeepsItsPlaceBothWithoutSelection)
{
    data_.names = {"bob", "BOB", "carl"};
    data_.numbers = {"1", "2", "3"};
    Build();
    Press(kEditButton);  // nothing selected: no dialog
    EXPECT_TRUE(dialogs_.Opened().empty());

    Select(Phones(), 0);
    dialogs_.Add({"Bob", "1"});
    Press(kEditButton);
    ASSERT_EQ(dialogs_.Opened().size(), 1u);
    EXPECT_TRUE(dialogs_.Opened()[0].phone);
    EXPECT_EQ(dialogs_.Opened()[0].first, "bob");
    EXPECT_EQ(dialogs_.Opened()[0].second, "1");
    EXPECT_EQ(data_.names, (Names{"BOB", "Bob", "carl"}));
    EXPECT_EQ(data_.numbers, (Names{"2", "1", "3"}));
    EXPECT_EQ(Selected(Phones()), -1);

    // A double-click edits the row under the pointer.
    DoubleClickRow(Phones(), 2, [this] { dialogs_.Add({"carl", "33"}); });
    ASSERT_EQ(dialogs_.Opened().size(), 2u);
    EXPECT_EQ(dialogs_.Opened()[1].first, "carl");
    EXPECT_EQ(data_.names, (Names{"BOB", "Bob", "carl"}));
    EXPECT_EQ(data_.numbers, (Names{"2", "1", "33"}));
    EXPECT_EQ(Selected(Phones()), -1);
}

TEST_F(SidePanelTest, LetterButtonsSelectTheFirstInitialOrLeaveTheFocusOnTheSwitch)
{
    struct Case {
        Names names;
        int button;
        int selected;  // -1: search failed
    };
    const Case cases[] = {
        {{"Yvonne", "Zack"}, kXyzButton, 0},
        {{"Zack"}, kXyzButton, 0},
        {{"Xaver", "Yvonne"}, kXyzButton, 0},
        {{"anna", "bert", "Bob"}, kLetterButtons[1], 1},  // B: lower-case initials are found
        {{"Ärger", "Bob"}, kLetterButtons[0], -1},        // A: not an accented initial
        {{"Anna", "Bob"}, kLetterButtons[2], -1},         // C
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.names.front() + " " + std::to_string(c.button));
        data_.names = c.names;
        data_.numbers.assign(c.names.size(), "1");
        Build();
        Select(Phones(), static_cast<int>(c.names.size()) - 1);
        Press(c.button);
        EXPECT_EQ(Selected(Phones()), c.selected);
        EXPECT_EQ(QApplication::focusWidget(),
                  c.selected < 0 ? static_cast<QWidget*>(TargetSwitch())
                                 : static_cast<QWidget*>(Phones()));
        if (c.selected >= 0) {
            EXPECT_EQ(Phones()->currentIndex().row(), c.selected);
        }
        EXPECT_EQ(lists_->EditTarget(), Target::TelephoneBook);
    }
}

// The letters typed into a list search as the letter buttons do; keys with Ctrl do not.
TEST_F(SidePanelTest, ALetterTypedIntoAListSearchesAsItsButtonDoes)
{
    struct Case {
        Names names;
        char key;
        Qt::KeyboardModifiers held;
        int selected;  // -1: search failed; -2: no search
    };
    const Case cases[] = {
        {{"Yvonne", "Zack"}, 'z', Qt::NoModifier, 0},  // Z is the XYZ button: X, then Y
        {{"anna", "bert", "Bob"}, 'B', Qt::ShiftModifier, 1},
        {{"anna", "bert", "Bob"}, 'b', Qt::NoModifier, 1},
        {{"Anna", "Bob"}, 'c', Qt::NoModifier, -1},
        {{"Anna", "Bob"}, 'b', Qt::ControlModifier, -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.key));
        data_.names = c.names;
        data_.numbers.assign(c.names.size(), "1");
        Build();
        const int last = static_cast<int>(c.names.size()) - 1;
        Select(Phones(), last);
        Phones()->setFocus();
        QTest::keyClick(Phones(), c.key, c.held);
        EXPECT_EQ(Selected(Phones()), c.selected == -2 ? last : c.selected);
        EXPECT_EQ(QApplication::focusWidget(),
                  c.selected == -1 ? static_cast<QWidget*>(TargetSwitch())
                                   : static_cast<QWidget*>(Phones()));
    }
}

// What a screen reader was told last of the focused entry, once the window has handled what is
// waiting.
QString EntryToldLast(const ScopedAccessibleRecorder& recorder)
{
    QCoreApplication::sendPostedEvents();
    const std::vector<AccessibleUpdate> focus = recorder.OfType(QAccessible::Focus);
    return focus.empty() ? QString() : focus.back().name;
}

// Entering the telephone list starts the keys on its first entry, not selected until they
// select it, also after a change left none current; a screen reader is told that entry, as it is
// told the note the notes list selects.
TEST_F(SidePanelTest, EnteringTheTelephoneListTellsItsCurrentEntry)
{
    data_.names = {"Anna"};
    data_.numbers = {"1"};
    data_.headers = {"Dentist"};
    data_.messages = {"Tuesday"};
    Build();
    ScopedAccessibleRecorder recorder;
    for (const char* change : {"none", "an entry added"}) {
        SCOPED_TRACE(change);
        TargetSwitch()->setFocus(Qt::TabFocusReason);
        recorder.Clear();
        Phones()->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(Phones()->currentIndex().row(), 0);
        EXPECT_EQ(Selected(Phones()), -1);
        EXPECT_EQ(EntryToldLast(recorder), change == std::string("none") ? "Anna" : "Aaron");
        AddThroughDialog("Aaron", "2");
    }
    // The notes list tells the note it selects as it takes the focus.
    recorder.Clear();
    Notes()->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(EntryToldLast(recorder), "Dentist");

    // A single entry is reached as well: Space selects it, and Edit takes it.
    data_.names = {"Anna"};
    data_.numbers = {"1"};
    Build();
    Phones()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(Phones(), Qt::Key_Space);
    EXPECT_EQ(Selected(Phones()), 0);
    dialogs_.Add({"Anna", "555"});
    Press(kEditButton);
    EXPECT_EQ(Shown(Phones(), 1), QStringList{"555"});
}

// A letter search tells the entry it found, also where the keys already were, or that no entry
// begins with the letter.
TEST_F(SidePanelTest, ALetterSearchTellsTheEntryFoundOrThatNoneBeginsWithTheLetter)
{
    data_.names = {"Anna", "Bert"};
    data_.numbers = {"1", "2"};
    Build();
    // A move to another entry Qt tells itself, as the focus of the entry; the rest the window
    // announces.
    enum class Told { ByTheMove, Announced, NothingFound };
    struct Case {
        char key;
        const char* told;
        Told how;
    };
    const Case cases[] = {
        {'b', "Bert", Told::ByTheMove},
        {'a', "Anna", Told::ByTheMove},
        {'a', "Anna, 1", Told::Announced},  // found where the keys were
        {'c', "No entry begins with C", Told::NothingFound},
        {'y', "No entry begins with X, Y or Z", Told::NothingFound},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.key));
        Phones()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(Phones(), c.key);
        QWidget* announcement = AnnouncementOf(window_.get());
        const QString announced = announcement && announcement->isVisible()
                                      ? announcement->accessibleName()
                                      : QString();
        if (c.how == Told::ByTheMove) {
            EXPECT_EQ(Phones()->currentIndex().data().toString(), c.told);
            EXPECT_EQ(announced, QString());
        } else {
            EXPECT_EQ(announced, c.told);
        }
        EXPECT_EQ(QApplication::focusWidget(), c.how == Told::NothingFound
                                                   ? static_cast<QWidget*>(TargetSwitch())
                                                   : static_cast<QWidget*>(Phones()));
        if (announcement) announcement->hide();
    }
}

TEST_F(SidePanelTest, DeleteAsksAndNoKeepsTheEntry)
{
    data_.names = {"Anna", "Bob"};
    data_.numbers = {"1", "2"};
    Build();
    Select(Phones(), 1);
    {
        ScopedMessageBoxResponder no(MessageBoxResult::No);
        Press(kDeleteButton);
        ASSERT_EQ(no.Requests().size(), 1u);
        EXPECT_EQ(no.Requests()[0].text, "Are you sure you want to delete this entry ?");
        EXPECT_EQ(no.Requests()[0].buttons, MessageBoxButtons::YesNo);
        EXPECT_EQ(no.Requests()[0].icon, MessageBoxIcon::Question);
    }
    EXPECT_EQ(data_.names, (Names{"Anna", "Bob"}));
    ScopedMessageBoxResponder yes(MessageBoxResult::Yes);
    Press(kDeleteButton);
    EXPECT_EQ(data_.names, Names{"Anna"});
    EXPECT_EQ(data_.numbers, Names{"1"});
    EXPECT_EQ(Selected(Phones()), -1);
    Press(kDeleteButton);  // nothing selected: no question
    EXPECT_EQ(yes.Requests().size(), 1u);
}

TEST_F(SidePanelTest, TheSwitchSendsTheButtonsToTheNotesWhileThePhoneListKeepsItsSelection)
{
    data_.names = {"Anna", "Zoe"};
    data_.numbers = {"1", "2"};
    data_.headers = {"Apple", "Pear"};
    data_.messages = {"a", "p"};
    Build();
    EXPECT_EQ(lists_->EditTarget(), Target::TelephoneBook);
    EXPECT_EQ(Lamp(), BitmapResource(kPhoneBookLampBitmap));
    Select(Phones(), 0);
    QWidget* focused = QApplication::focusWidget();

    Press(kTargetSwitch);
    EXPECT_EQ(lists_->EditTarget(), Target::Notes);
    EXPECT_EQ(Lamp(), BitmapResource(kNotesLampBitmap));
    EXPECT_EQ(QApplication::focusWidget(), focused);

    AddThroughDialog("Zucchini", "z");
    ASSERT_EQ(dialogs_.Opened().size(), 1u);
    EXPECT_FALSE(dialogs_.Opened()[0].phone);
    EXPECT_EQ(data_.headers, (Names{"Apple", "Pear", "Zucchini"}));
    EXPECT_EQ(data_.names, (Names{"Anna", "Zoe"}));
    Press(kXyzButton);
    EXPECT_EQ(Selected(Notes()), 2);
    EXPECT_EQ(Selected(Phones()), 0);

    Press(kTargetSwitch);
    EXPECT_EQ(lists_->EditTarget(), Target::TelephoneBook);
    EXPECT_EQ(Lamp(), BitmapResource(kPhoneBookLampBitmap));
}

TEST_F(SidePanelTest, NotesFromAFileAreOrderedWithTheirMessagesAndDuplicatesAreRefused)
{
    data_.headers = {"Dates", "apple", "cherry", "Banana"};
    data_.messages = {"m-Dates", "m-apple", "m-cherry", "m-Banana"};
    Build();
    EXPECT_EQ(Shown(Notes()), QStringList({"apple", "Banana", "cherry", "Dates"}));
    EXPECT_EQ(data_.messages, (Names{"m-apple", "m-Banana", "m-cherry", "m-Dates"}));

    Press(kTargetSwitch);
    ScopedMessageBoxResponder boxes;
    AddThroughDialog("APPLE", "again");
    ASSERT_EQ(boxes.Requests().size(), 1u);
    EXPECT_EQ(boxes.Requests()[0].text, "This entry already exists.");
    EXPECT_EQ(boxes.Requests()[0].icon, MessageBoxIcon::Information);
    EXPECT_EQ(data_.headers.size(), 4u);

    // A header edited into another existing one is taken: both are there.
    Select(Notes(), 2);
    dialogs_.Add({"Dates", "m-cherry"});
    Press(kEditButton);
    EXPECT_EQ(dialogs_.Opened().back().first, "cherry");
    EXPECT_EQ(dialogs_.Opened().back().second, "m-cherry");
    EXPECT_EQ(data_.headers, (Names{"apple", "Banana", "Dates", "Dates"}));
    EXPECT_EQ(data_.messages, (Names{"m-apple", "m-Banana", "m-Dates", "m-cherry"}));
    EXPECT_EQ(Selected(Notes()), 3);  // the edited note, after the older "Dates"

    // Only the letter case changed: taken out and put in again, and still the one selected.
    Select(Notes(), 1);
    dialogs_.Add({"BANANA", "m-Banana"});
    Press(kEditButton);
    EXPECT_EQ(data_.headers, (Names{"apple", "BANANA", "Dates", "Dates"}));
    EXPECT_EQ(Selected(Notes()), 1);

    // Only the message changed: in place, still selected.
    Select(Notes(), 0);
    dialogs_.Add({"apple", "first line\nsecond line"});
    Press(kEditButton);
    EXPECT_EQ(data_.messages[0], "first line\r\nsecond line");
    EXPECT_EQ(Selected(Notes()), 0);
    dialogs_.Add({"apple", "first line\nsecond line", false});
    Press(kEditButton);
    EXPECT_EQ(dialogs_.Opened().back().second, "first line\nsecond line");

    ScopedMessageBoxResponder yes(MessageBoxResult::Yes);
    Press(kDeleteButton);
    EXPECT_EQ(data_.headers, (Names{"BANANA", "Dates", "Dates"}));
    EXPECT_EQ(data_.messages, (Names{"m-Banana", "m-Dates", "m-cherry"}));
    EXPECT_EQ(Selected(Notes()), -1);
}

TEST_F(SidePanelTest, FocusMovesTheTargetAndAnEmptyNotesListPassesItToTheSwitch)
{
    data_.names = {"Anna"};
    data_.numbers = {"1"};
    data_.headers = {"Apple", "Pear"};
    data_.messages = {"a", "p"};
    Build();
    EXPECT_EQ(QApplication::focusWidget(), Phones());

    Notes()->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(lists_->EditTarget(), Target::Notes);
    EXPECT_EQ(Lamp(), BitmapResource(kNotesLampBitmap));
    EXPECT_EQ(Selected(Notes()), 0);  // none was selected: the first one is

    Phones()->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(lists_->EditTarget(), Target::TelephoneBook);
    EXPECT_EQ(Lamp(), BitmapResource(kPhoneBookLampBitmap));
    EXPECT_EQ(Selected(Notes()), -1);

    // A letter with no header to match: nothing selected, focus on the switch.
    Press(kTargetSwitch);
    Press(kLetterButtons[3]);
    EXPECT_EQ(Selected(Notes()), -1);
    EXPECT_EQ(QApplication::focusWidget(), TargetSwitch());
    EXPECT_EQ(lists_->EditTarget(), Target::Notes);

    data_.headers.clear();
    data_.messages.clear();
    Build();
    Notes()->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(QApplication::focusWidget(), TargetSwitch());
    EXPECT_EQ(lists_->EditTarget(), Target::Notes);
}

// The focus shows on a list even while it is empty, and on the flat buttons below it: a dotted
// frame that goes with the focus.
TEST_F(SidePanelTest, TheFocusShowsOnTheListsAndTheFlatButtons)
{
    Build();
    QWidget* const focusable[] = {Phones(), Notes(), controls_.at(kAddButton)};
    for (QWidget* control : focusable) {
        QWidget* painted = control;
        if (auto* view = qobject_cast<QAbstractItemView*>(control)) painted = view->viewport();
        TargetSwitch()->setFocus(Qt::TabFocusReason);
        const QImage unfocused = Shot(painted);
        control->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(control->hasFocus()) << control->objectName().toStdString();
        EXPECT_NE(Shot(painted), unfocused) << control->objectName().toStdString();
        TargetSwitch()->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(Shot(painted), unfocused) << control->objectName().toStdString();
    }
}

// Tab and Shift+Tab stop at an empty notes list (the target becomes the notes): sent on to the
// switch, the keyboard would circle between the two and never leave the side panel.
TEST_F(SidePanelTest, TabStopsAtAnEmptyNotesListInsteadOfCirclingToTheSwitch)
{
    Build();
    for (const Qt::FocusReason reason : {Qt::TabFocusReason, Qt::BacktabFocusReason}) {
        Phones()->setFocus(Qt::MouseFocusReason);
        Notes()->setFocus(reason);
        EXPECT_EQ(QApplication::focusWidget(), Notes()) << reason;
        EXPECT_EQ(lists_->EditTarget(), Target::Notes) << reason;
    }
}


// is still selected then, so Edit and Delete act on it and not on the first note.
TEST_F(SidePanelTest, ANoteRenamedByDoubleClickStaysSelectedWhenTheListGetsTheFocusBack)
{
    data_.headers = {"Apple", "Mango", "Pear"};
    data_.messages = {"a", "m", "p"};
    Build();
    Notes()->setFocus(Qt::MouseFocusReason);
    DoubleClickRow(Notes(), 0, [this] { dialogs_.Add({"Zebra", "a"}); });
    ASSERT_EQ(dialogs_.Opened().size(), 1u);
    EXPECT_EQ(dialogs_.Opened()[0].first, "Apple");
    EXPECT_EQ(data_.headers, (Names{"Mango", "Pear", "Zebra"}));
    FocusComesBack(Notes());
    EXPECT_EQ(Selected(Notes()), 2);

    ScopedMessageBoxResponder yes(MessageBoxResult::Yes);
    Press(kDeleteButton);
    EXPECT_EQ(data_.headers, (Names{"Mango", "Pear"}));
    EXPECT_EQ(data_.messages, (Names{"m", "p"}));
}

TEST_F(SidePanelTest, OnlyTheNotesListSitsOnTheLightGrey)
{
    Build();
    EXPECT_EQ(EmptyAreaColour(Notes()), qRgb(233, 233, 233) & 0xFFFFFF);
    // The telephone list view keeps the system's colours.
    const QRgb systemBase = QApplication::palette().color(QPalette::Base).rgb() & 0xFFFFFF;
    ASSERT_NE(systemBase, qRgb(233, 233, 233) & 0xFFFFFF);
    EXPECT_EQ(EmptyAreaColour(Phones()), systemBase);
}

}  // namespace
