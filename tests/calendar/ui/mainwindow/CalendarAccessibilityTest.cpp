// What a screen reader is told of the main window, and the window by the keyboard alone: roles
// and names of the controls, the artwork's captions and the hidden side panel left out, the
// picture renamed and announced as it changes, Tab in reading order, the context menu and the
// month picker from the keys.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QBuffer>
#include <QContextMenuEvent>
#include <QCursor>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <functional>
#include <set>

#include "calendar/ui/controls/CMonthPicker.h"
#include "platform/ui/Accessibility.h"
#include "shared/controls/CTextPopup.h"
#include "tests/calendar/ui/mainwindow/CalendarWindowFixture.h"

namespace {

using namespace calendar_test;
using namespace CalendarIds;

QAccessibleInterface* Accessible(QWidget* widget)
{
    return QAccessible::queryAccessibleInterface(widget);
}

// The widgets the window's accessible tree holds directly, in its order.
std::vector<QObject*> TreeChildren(QWidget& window)
{
    std::vector<QObject*> children;
    QAccessibleInterface* tree = Accessible(&window);
    for (int i = 0; i < tree->childCount(); ++i) children.push_back(tree->child(i)->object());
    return children;
}

bool InTree(QWidget& window, QWidget* control)
{
    const std::vector<QObject*> children = TreeChildren(window);
    return std::find(children.begin(), children.end(), control) != children.end();
}

// A menu opens with its top-left corner at the point, or, where the screen ends below it, with
// its bottom-left corner there.
bool OpensAt(const QMenu& menu, const QPoint& point)
{
    return menu.x() == point.x() &&
           (menu.y() == point.y() || menu.y() + menu.height() == point.y());
}

class CalendarAccessibilityTest : public CalendarWindowTest {
protected:
    // 5 March 2000 has the still "Harbour"; 6 March, "Dunes". One telephone entry, one note.
    void StartWithPictures()
    {
        folder_.AddStill("^Harbour^boats at rest^www.example.org^2" + Seconds(2000, 3, 5) + "^0",
                         Qt::blue);
        folder_.AddStill("^Dunes^sand and wind^^2" + Seconds(2000, 3, 6) + "^0", Qt::yellow);
        DataFileContent content;
        content.names = {"Anna"};
        content.numbers = {"555"};
        content.headers = {"Dentist"};
        content.messages = {"Tuesday"};
        folder_.WriteDataFile(content);
        StartAt(2000, 3, 5);
    }
    void ShowActive()
    {
        Window().show();
        QApplication::setActiveWindow(&Window());
    }
    // A key as the keyboard gives it: to the focused widget, then up to the window.
    void Press(int key, Qt::KeyboardModifiers held = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key), held);
    }
    void ShowSidePanel()
    {
        static_cast<QAbstractButton*>(Control(kNotesButton))->click();
        ASSERT_TRUE(Window().SidePanelShown());
    }
};

TEST_F(CalendarAccessibilityTest, ControlsAreReadByRoleNameAndValue)
{
    StartWithPictures();
    struct Case {
        int id;
        QAccessible::Role role;
        const char* name;
        const char* valueOrDescription;  // the value of a spin box, else the description
    };
    const Case cases[] = {
        {kPictureFrame, QAccessible::Graphic, "Harbour", "boats at rest"},
        {kMonthSpin, QAccessible::SpinBox, "Month", "March"},
        {kYearSpin, QAccessible::SpinBox, "Year", "2000"},
        {kTodayButton, QAccessible::Button, "Today", "Shows today's date and picture"},
        {kOptionsButton, QAccessible::Button, "Options",
         "Allocates pictures to days and adds image packs"},
        {kNotesButton, QAccessible::Button, "Notes", "Shows the telephone book and the notes"},
        {kPictureLink, QAccessible::Link, "www.example.org", "www.example.org"},
        {kPhoneList, QAccessible::Tree, "Telephone book", ""},
        {kNotesList, QAccessible::List, "Notes", ""},
        {kTargetSwitch, QAccessible::Button, "Buttons act on: Telephone book",
         "Switches the list that the letter buttons, Add, Edit and Delete act on"},
        {kLetterButtons[0], QAccessible::Button, "A",
         "Goes to the first entry that begins with A"},
        {kLetterButtons[23], QAccessible::Button, "XYZ",
         "Goes to the first entry that begins with XYZ"},
        {kAddButton, QAccessible::Button, "Add", ""},
        {kEditButton, QAccessible::Button, "Edit", ""},
        {kDeleteButton, QAccessible::Button, "Delete", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        QAccessibleInterface* control = Accessible(Control(c.id));
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->role(), c.role);
        EXPECT_EQ(control->text(QAccessible::Name), c.name);
        const QAccessible::Text second =
            c.role == QAccessible::SpinBox ? QAccessible::Value : QAccessible::Description;
        EXPECT_EQ(control->text(second), c.valueOrDescription);
    }
    // The spin box's text is its field's: what a reader spells out.
    QAccessibleTextInterface* month = Accessible(Control(kMonthSpin))->textInterface();
    ASSERT_NE(month, nullptr);
    EXPECT_EQ(month->text(0, month->characterCount()), "March");
}

TEST_F(CalendarAccessibilityTest, CaptionsAndFieldsAreNotReadTwice)
{
    StartWithPictures();
    ShowActive();
    for (const bool wide : {false, true}) {
        if (wide) ShowSidePanel();
        for (int id : {kOptionsCaption, kNotesCaption, kTodayCaption, kMonthField, kYearField,
                       kPictureTextFrame}) {
            EXPECT_FALSE(InTree(Window(), Control(id))) << id;
        }
        // The side panel is read also while it lies outside the narrow window: the telephone
        // list has the focus at the start.
        for (int id : {kMonthSpin, kYearSpin, kTodayButton, kOptionsButton, kNotesButton,
                       kPictureFrame, kPhoneList, kNotesList, kTargetSwitch, kAddButton,
                       kPictureLink, kLetterButtons[0]}) {
            EXPECT_TRUE(InTree(Window(), Control(id))) << id;
        }
    }
    // No two buttons whose names differ only in letter case (a caption beside its button).
    std::set<QString> folded;
    int buttons = 0;
    for (QObject* child : TreeChildren(Window())) {
        QAccessibleInterface* control = QAccessible::queryAccessibleInterface(child);
        if (control->role() != QAccessible::Button) continue;
        ++buttons;
        folded.insert(control->text(QAccessible::Name).toCaseFolded());
    }
    EXPECT_EQ(static_cast<int>(folded.size()), buttons);
    EXPECT_EQ(buttons, 3 + 1 + 24 + 3);  // Today, Options, Notes; switch; letters; Add..Delete
}

TEST_F(CalendarAccessibilityTest, ThePictureIsRenamedAndDescribedAsItChanges)
{
    StartWithPictures();
    QAccessibleInterface* picture = Accessible(Control(kPictureFrame));
    struct Case {
        std::function<void()> change;
        const char* name;
        const char* description;
    };
    const Case cases[] = {
        {[this] { ChooseDay(6); }, "Dunes", "sand and wind"},
        {[this] { ClickToday(); }, "Harbour", "boats at rest"},
    };
    for (const Case& c : cases) {
        c.change();
        EXPECT_EQ(picture->text(QAccessible::Name), c.name);
        EXPECT_EQ(picture->text(QAccessible::Description), c.description);
    }
}

TEST_F(CalendarAccessibilityTest, TheNotesButtonSaysWhatItWillDo)
{
    StartWithPictures();
    ShowSidePanel();
    EXPECT_EQ(Control(kNotesButton)->accessibleDescription(),
              "Hides the telephone book and the notes");
    static_cast<QAbstractButton*>(Control(kNotesButton))->click();
    EXPECT_EQ(Control(kNotesButton)->accessibleDescription(),
              "Shows the telephone book and the notes");
}

TEST_F(CalendarAccessibilityTest, TabGoesInReadingOrderAndPassesTheHiddenSidePanelBy)
{
    StartWithPictures();
    ShowActive();
    auto* grid = Window().findChild<CCalendarGrid*>();
    const std::vector<QWidget*> narrow = {
        Control(kYearSpin), Control(kTodayButton), grid,
        Control(kOptionsButton), Control(kNotesButton), Control(kMonthSpin)};
    Control(kMonthSpin)->setFocus(Qt::TabFocusReason);
    for (QWidget* expected : narrow) {
        Press(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), expected) << expected->objectName().toStdString();
    }
    // Shift+Tab goes back the same way.
    Press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), Control(kNotesButton));

    ShowSidePanel();
    const std::vector<QWidget*> wide = {
        Control(kPictureLink), Control(kPhoneList), Control(kTargetSwitch),
        Control(kAddButton),   Control(kEditButton), Control(kDeleteButton),
        Control(kNotesList),   Control(kMonthSpin)};
    Control(kNotesButton)->setFocus(Qt::TabFocusReason);
    for (QWidget* expected : wide) {
        Press(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), expected) << expected->objectName().toStdString();
    }
}

TEST_F(CalendarAccessibilityTest, SpinArrowsStepWithTheArrowKeysAndOpenThePickerBelowThem)
{
    StartWithPictures();
    ShowActive();
    Control(kMonthSpin)->setFocus(Qt::TabFocusReason);
    Press(Qt::Key_Up);
    EXPECT_EQ(Window().windowTitle(), " April 5, 2000");
    // A reader hears the step as a change of the spin's number, and speaks its text.
    QAccessibleInterface* month = Accessible(Control(kMonthSpin));
    ASSERT_NE(month->valueInterface(), nullptr);
    EXPECT_EQ(month->valueInterface()->currentValue(), 4);
    EXPECT_EQ(month->text(QAccessible::Value), "April");
    Press(Qt::Key_Down);
    Press(Qt::Key_Down);
    EXPECT_EQ(Window().windowTitle(), " February 5, 2000");

    struct Case {
        int spin;
        Qt::Key key;
        Qt::KeyboardModifiers held;
    };
    const Case cases[] = {
        {kMonthSpin, Qt::Key_Space, Qt::NoModifier},
        {kMonthSpin, Qt::Key_F4, Qt::NoModifier},
        {kYearSpin, Qt::Key_Down, Qt::AltModifier},
        {kYearSpin, Qt::Key_F10, Qt::ShiftModifier},  // the context menu's key, as a right-click
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        QWidget* spin = Control(c.spin);
        spin->setFocus(Qt::TabFocusReason);
        Press(c.key, c.held);
        auto* picker = qobject_cast<CMonthPicker*>(OpenPopup());
        ASSERT_NE(picker, nullptr);
        EXPECT_EQ(picker->pos(), spin->mapToGlobal(QPoint(0, spin->height())));
        EXPECT_EQ(Window().findChild<QMenu*>(), nullptr);
        // Right, Enter: March, as the picker's keys choose.
        QTest::keyClick(picker, Qt::Key_Right);
        QTest::keyClick(picker, Qt::Key_Return);
        EXPECT_EQ(OpenPopup(), nullptr);
        EXPECT_EQ(Window().windowTitle(), " March 5, 2000");
        // Back to February for the next key.
        spin->setFocus(Qt::TabFocusReason);
        StepMonth(-1);
    }
}

TEST_F(CalendarAccessibilityTest, TheKeyboardsContextMenuOpensAtTheFocusedControl)
{
    StartWithPictures();
    Window().move(0, 0);  // room for the menu on the screen's right
    ShowActive();
    QCursor::setPos(Window().mapToGlobal(QPoint(2, 2)));  // the pointer is elsewhere
    // Shift+F10, and the Menu key as the platform reports it: a keyboard request to the
    // focused control.
    const auto shiftF10 = [this] { Press(Qt::Key_F10, Qt::ShiftModifier); };
    const auto menuKey = [] {
        QWidget* focused = QApplication::focusWidget();
        const QPoint centre = focused->rect().center();
        QContextMenuEvent request(QContextMenuEvent::Keyboard, centre,
                                  focused->mapToGlobal(centre));
        QApplication::sendEvent(focused, &request);
    };
    for (const auto& ask : {std::function<void()>(shiftF10), std::function<void()>(menuKey)}) {
        for (int id : {kTodayButton, kOptionsButton}) {
            QWidget* control = Control(id);
            control->setFocus(Qt::TabFocusReason);
            ask();
            QMenu* menu = OpenPopupMenu();
            ASSERT_NE(menu, nullptr) << id;
            EXPECT_TRUE(OpensAt(*menu, control->mapToGlobal(control->rect().center()))) << id;
            EXPECT_TRUE(MenuTexts(*menu).contains("Options"));
            menu->close();
        }
    }
}

// The keys choose the menu's first item at once, as a screen reader needs to speak it; a
// right-click leaves the choice to the pointer.
TEST_F(CalendarAccessibilityTest, AMenuAskedForByTheKeysStartsOnItsFirstItem)
{
    StartWithPictures();
    Window().move(0, 0);
    ShowActive();
    Control(kTodayButton)->setFocus(Qt::TabFocusReason);
    Press(Qt::Key_F10, Qt::ShiftModifier);
    QMenu* menu = OpenPopupMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(menu->activeAction(), nullptr);
    EXPECT_EQ(menu->activeAction()->text(), "About Dovrin");
    QAccessibleInterface* first = MenuItemReading(*menu, kAboutCommand);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->state().focused);
    menu->close();

    RightClickOn(Control(kPictureFrame));
    menu = OpenPopupMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->activeAction(), nullptr);
    menu->close();
}

TEST_F(CalendarAccessibilityTest, ShowNotesIsReadWithItsCheckMark)
{
    StartWithPictures();
    for (const bool shown : {false, true}) {
        if (shown) ShowSidePanel();
        RightClickOn(Control(kPictureFrame));
        QMenu* menu = OpenPopupMenu();
        ASSERT_NE(menu, nullptr);
        QAccessibleInterface* item = MenuItemReading(*menu, kShowNotesCommand);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->text(QAccessible::Name), "Show notes");
        EXPECT_TRUE(item->state().checkable);
        EXPECT_EQ(item->state().checked, shown);
        menu->close();
    }
}

// Today brings the date back and the text of the day shows over the picture; the focus stays on
// Today, as it does on the other controls that move the date.
TEST_F(CalendarAccessibilityTest, TodayKeepsTheFocusWhileTheTextOfTheDayShows)
{
    folder_.AddText("065.TXT", "Day sixty-five\r\n");  // 5 March 2000 is day 65
    StartWithPictures();
    ShowActive();
    StepMonth(+1);
    QWidget* today = Control(kTodayButton);
    today->setFocus(Qt::TabFocusReason);
    Press(Qt::Key_Space);
    EXPECT_EQ(Window().windowTitle(), " March 5, 2000");
    auto* popup = Window().findChild<CTextPopup*>();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->IsOpen());
    EXPECT_EQ(QApplication::focusWidget(), today);
}

// Nothing that has the focus shows the panel opening or closing: a listener is told of it.
TEST_F(CalendarAccessibilityTest, NotesTellsAListenerThatThePanelOpenedOrClosed)
{
    StartWithPictures();
    ShowActive();
    QWidget* notes = Control(kNotesButton);
    notes->setFocus(Qt::TabFocusReason);
    for (const char* told : {"Telephone book and notes shown", "Telephone book and notes hidden"}) {
        Press(Qt::Key_Space);
        QWidget* announcement = AnnouncementOf(&Window());
        ASSERT_NE(announcement, nullptr);
        EXPECT_TRUE(announcement->isVisible());
        QAccessibleInterface* reading = Accessible(announcement);
        EXPECT_EQ(reading->role(), QAccessible::Notification);
        EXPECT_EQ(reading->text(QAccessible::Name), told);
        EXPECT_EQ(QApplication::focusWidget(), notes);
    }
    // Hidden by its menu item while the telephone list has the focus, the panel hands the focus
    // to Notes.
    ShowSidePanel();
    Control(kPhoneList)->setFocus(Qt::TabFocusReason);
    Window().OnCommand(kShowNotesCommand);
    ASSERT_FALSE(Window().SidePanelShown());
    EXPECT_EQ(QApplication::focusWidget(), notes);
    EXPECT_EQ(AnnouncementOf(&Window())->accessibleName(), "Telephone book and notes hidden");
}

TEST_F(CalendarAccessibilityTest, ALinkedPictureWithALinkIsALinkThatEnterOpens)
{
    DataFileContent content;
    content.linkedPictureBytes = BmpFile({60, 20});
    content.linkedPictureSize = static_cast<std::int32_t>(content.linkedPictureBytes.size());
    content.linkedPictureLink = "https://example.org/sponsor";
    folder_.WriteDataFile(content);
    StartAt(2000, 3, 5);
    ShowActive();
    QWidget* area = Control(kLinkedPicture);
    QAccessibleInterface* link = Accessible(area);
    EXPECT_EQ(link->role(), QAccessible::Link);
    EXPECT_EQ(link->text(QAccessible::Name), "Linked picture");
    EXPECT_EQ(link->text(QAccessible::Description), "https://example.org/sponsor");
    EXPECT_TRUE(InTree(Window(), area));

    // Between Options and Notes in the Tab order.
    Control(kOptionsButton)->setFocus(Qt::TabFocusReason);
    Press(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), area);
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) Press(key);
    ASSERT_EQ(shell_.Opened().size(), 2u);
    EXPECT_EQ(shell_.Opened()[0].target, "https://example.org/sponsor");
    EXPECT_TRUE(Window().isVisible());  // Enter opened the link, it did not close the window
}

TEST_F(CalendarAccessibilityTest, WithoutALinkedPictureItsAreaIsNeitherReadNorReached)
{
    StartWithPictures();
    ShowActive();
    EXPECT_FALSE(InTree(Window(), Control(kLinkedPicture)));
    Control(kOptionsButton)->setFocus(Qt::TabFocusReason);
    Press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Control(kNotesButton));
}

}  // namespace
