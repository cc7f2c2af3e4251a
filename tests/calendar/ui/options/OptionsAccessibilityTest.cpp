// What a screen reader is told of the Options window, and the window by the keyboard: roles and
// names of the controls, the caption pictures left out, the allocate button named by its
// caption and the preview by its title as they change, Tab in reading order, the month picker
// from a spin's keys.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAbstractItemView>
#include <QComboBox>
#include <QTest>

#include "calendar/ui/controls/CMonthPicker.h"
#include "tests/calendar/ui/options/OptionsDialogFixture.h"
#include "tests/support/ui/ScopedAccessibleRecorder.h"
#include "tests/support/ui/WindowProbes.h"

using namespace options_test;
using namespace CalendarIds;

namespace {

QAccessibleInterface* Accessible(QWidget* widget)
{
    return QAccessible::queryAccessibleInterface(widget);
}

class OptionsAccessibilityTest : public OptionsDialogTest {
protected:
    // "Moon" on 10 March 2001; "Sun" without a day.
    COptionsDialog& Open()
    {
        AddStill(UnallocatedStillName("Moon"));
        AddStill(UnallocatedStillName("Sun"));
        Allocate(Entry(kDay, Date(2001, 3, 10), Date(2001, 3, 10), "Moon"));
        COptionsDialog& dialog = OpenOn(2001, 3, 12);
        QApplication::setActiveWindow(&dialog);
        return dialog;
    }
    QWidget* Control(int id) { return FindControl(*dialog_, id); }
    bool InTree(QWidget* control)
    {
        QAccessibleInterface* tree = Accessible(dialog_.get());
        for (int i = 0; i < tree->childCount(); ++i) {
            if (tree->child(i)->object() == control) return true;
        }
        return false;
    }
    void Press(int key, Qt::KeyboardModifiers held = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key), held);
    }
};

TEST_F(OptionsAccessibilityTest, ControlsAreReadByRoleAndName)
{
    Open();
    struct Case {
        int id;
        QAccessible::Role role;
        const char* name;
        const char* description;
    };
    const Case cases[] = {
        {kPreviewFrame, QAccessible::Graphic, "Moon", "Preview of the chosen picture"},
        {kMonthRadio, QAccessible::RadioButton, "Month", "Image display period"},
        {kUserDefinedRadio, QAccessible::RadioButton, "User defined", "Image display period"},
        {kDayRadio, QAccessible::RadioButton, "Day", "Image display period"},
        {kAllocateButton, QAccessible::Button, "Allocate",
         "Allocates the chosen picture to the selected day or period"},
        {kAddPackButton, QAccessible::Button, "Add image pack",
         "Installs the pictures of an image pack"},
        {kDownloadButton, QAccessible::Button, "Download image packs",
         "Opens the page that offers image packs"},
    };
    for (const Case& c : cases) {
        QAccessibleInterface* read = Accessible(Control(c.id));
        EXPECT_EQ(read->role(), c.role) << c.id;
        EXPECT_EQ(read->text(QAccessible::Name), c.name) << c.id;
        EXPECT_EQ(read->text(QAccessible::Description), c.description) << c.id;
    }
    for (const auto& [id, name, value] : {std::tuple{kMonthSpin, "Month", "March"},
                                          std::tuple{kYearSpin, "Year", "2001"}}) {
        QAccessibleInterface* read = Accessible(Control(id));
        EXPECT_EQ(read->role(), QAccessible::SpinBox);
        EXPECT_EQ(read->text(QAccessible::Name), name);
        EXPECT_EQ(read->text(QAccessible::Value), value);
    }
    // The picture box's name is its text; its label, hidden, names it "Picture".
    QAccessibleInterface* box = Accessible(Control(kPictureBox));
    const auto labels = box->relations(QAccessible::Label);
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels.front().first->text(QAccessible::Name), "Picture");
}

TEST_F(OptionsAccessibilityTest, CaptionPicturesAndFieldsAreNotRead)
{
    Open();
    for (int id : {kAllocateLabel, kAddPackLabel, kDownloadLabel, kMonthField, kYearField}) {
        EXPECT_FALSE(InTree(Control(id))) << id;
    }
    for (int id : {kAllocateButton, kAddPackButton, kDownloadButton, kMonthSpin, kPictureBox,
                   kPreviewFrame}) {
        EXPECT_TRUE(InTree(Control(id))) << id;
    }
}

TEST_F(OptionsAccessibilityTest, TheAllocateButtonIsNamedByItsCaptionAndThePreviewByItsTitle)
{
    Open();
    ClickDay(10);  // Moon's day
    QAccessibleInterface* button = Accessible(Control(kAllocateButton));
    EXPECT_EQ(dialog_->AllocateLabelBitmap(), kClearLabelBitmap);
    EXPECT_EQ(button->text(QAccessible::Name), "Clear");
    EXPECT_EQ(button->text(QAccessible::Description),
              "Clears the allocation of the selected day");

    ClickDay(11);  // nothing allocated
    EXPECT_EQ(button->text(QAccessible::Name), "Allocate");

    Choose("Sun");
    QAccessibleInterface* preview = Accessible(Control(kPreviewFrame));
    EXPECT_EQ(preview->text(QAccessible::Name), "Sun");
}

// Tab goes down the left side, then down the right; it enters the period buttons on the one that
// holds (the arrow keys go on from there).
TEST_F(OptionsAccessibilityTest, TabGoesDownTheLeftSideThenDownTheRight)
{
    Open();
    const CCalendarGrid* grid = &Grid();
    for (int holding : {kDayRadio, kUserDefinedRadio}) {
        ClickPeriod(holding);
        const std::vector<const QWidget*> order = {
            Control(kYearSpin), grid, Control(holding), Control(kAllocateButton),
            Control(kPictureBox), Control(kAddPackButton), Control(kDownloadButton),
            Control(kMonthSpin)};
        Control(kMonthSpin)->setFocus(Qt::TabFocusReason);
        for (const QWidget* expected : order) {
            Press(Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), expected)
                << holding << " " << expected->objectName().toStdString();
        }
    }
}

TEST_F(OptionsAccessibilityTest, ASpinsKeysOpenThePickerBelowIt)
{
    Open();
    const std::pair<Qt::Key, Qt::KeyboardModifiers> keys[] = {
        {Qt::Key_Space, Qt::NoModifier},
        {Qt::Key_F10, Qt::ShiftModifier},  // the context menu's key, as a right-click there
    };
    for (const auto& [key, held] : keys) {
        QWidget* spin = Control(kYearSpin);
        spin->setFocus(Qt::TabFocusReason);
        Press(key, held);
        auto* picker = qobject_cast<CMonthPicker*>(OpenPopup());
        ASSERT_NE(picker, nullptr) << key;
        EXPECT_EQ(picker->pos(), spin->mapToGlobal(QPoint(0, spin->height())));
        QTest::keyClick(picker, Qt::Key_Escape);
        EXPECT_EQ(OpenPopup(), nullptr);
    }
    // Up on the month spin: the next month.
    Control(kMonthSpin)->setFocus(Qt::TabFocusReason);
    Press(Qt::Key_Up);
    EXPECT_EQ(Field(kMonthField), "April");
}

// A reader speaks a closed combo box's value from its text: the picture box's is its title.
TEST_F(OptionsAccessibilityTest, ThePictureBoxsTextIsTheTitleItShows)
{
    Open();
    auto* box = qobject_cast<QComboBox*>(Control(kPictureBox));
    ASSERT_NE(box, nullptr);
    ASSERT_GE(box->count(), 2);
    box->setFocus(Qt::TabFocusReason);
    for (const int index : {0, 1}) {
        box->setCurrentIndex(index);
        QAccessibleInterface* read = Accessible(box);
        EXPECT_EQ(read->role(), QAccessible::ComboBox);
        EXPECT_EQ(read->text(QAccessible::Value), box->itemText(index));
        QAccessibleTextInterface* text = read->textInterface();
        ASSERT_NE(text, nullptr) << index;
        EXPECT_EQ(text->text(0, text->characterCount()), box->itemText(index));
        ASSERT_EQ(read->childCount(), 1);
        EXPECT_EQ(read->child(0)->object(), static_cast<QObject*>(box->view()));
    }
    // Browsing it closed: each title is sent as the box's new text, selected while it has the
    // focus, which is what makes a reader speak it.
    ScopedAccessibleRecorder recorder;
    Press(Qt::Key_Up);
    EXPECT_EQ(box->currentIndex(), 0);
    const auto texts = recorder.OfType(QAccessible::TextInserted);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_TRUE(recorder.OfType(QAccessible::TextRemoved).empty());
    QAccessibleTextInterface* text = Accessible(box)->textInterface();
    ASSERT_EQ(text->selectionCount(), 1);
    int start = -1, end = -1;
    text->selection(0, &start, &end);
    EXPECT_EQ(text->text(start, end), box->itemText(0));
}

// A reader hears a spin's step only as a change of its number, and then speaks its text.
TEST_F(OptionsAccessibilityTest, EachStepOfASpinChangesItsNumberAndText)
{
    Open();
    struct Case {
        int spin;
        Qt::Key key;
        int number;
        const char* text;
    };
    const Case cases[] = {
        {kMonthSpin, Qt::Key_Down, 2, "February"},
        {kMonthSpin, Qt::Key_Down, 1, "January"},
        {kYearSpin, Qt::Key_Up, 2002, "2002"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Control(c.spin)->setFocus(Qt::TabFocusReason);
        ScopedAccessibleRecorder recorder;
        Press(c.key);
        QAccessibleInterface* spin = Accessible(Control(c.spin));
        ASSERT_NE(spin->valueInterface(), nullptr);
        EXPECT_EQ(spin->valueInterface()->currentValue(), c.number);
        EXPECT_EQ(spin->text(QAccessible::Value), c.text);
        EXPECT_EQ(recorder.OfType(QAccessible::ValueChanged).size(), 1u);
    }
}

}  // namespace
