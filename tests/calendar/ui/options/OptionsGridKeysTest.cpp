// The Options window's grid by the keyboard and for assistive tools: the keys move the date as a
// plain click or a spin arrow does, within the years 1900 to 2100, and leave the focus in the
// grid; each cell tells which picture its date shows.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QDate>
#include <QTest>

#include "platform/ui/Accessibility.h"
#include "tests/calendar/ui/options/OptionsDialogFixture.h"
#include "tests/support/ui/ScopedAccessibleRecorder.h"

using namespace options_test;

namespace {

class OptionsGridKeysTest : public OptionsDialogTest {
protected:
    // Opens the window on the date and gives its grid the focus, as Tab does.
    COptionsDialog& OpenWithGridFocused(const QDate& date)
    {
        if (dialog_) dialog_->reject();
        COptionsDialog& dialog = OpenOn(date.year(), date.month(), date.day());
        QApplication::setActiveWindow(&dialog);
        Grid().setFocus(Qt::TabFocusReason);
        EXPECT_EQ(QApplication::focusWidget(), &Grid());
        return dialog;
    }
    void Press(int key, Qt::KeyboardModifiers held = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key), held);
    }
    // A title chosen in the picture box as the user chooses it.
    void ChooseInBox(const QString& title)
    {
        const int index = Box().findText(title, Qt::MatchExactly | Qt::MatchCaseSensitive);
        Box().setCurrentIndex(index);
        emit Box().activated(index);
    }
    QAccessibleInterface* Cell(int row, int column)
    {
        // The seven weekday headers come first.
        return QAccessible::queryAccessibleInterface(&Grid())->child(7 + 7 * row + column);
    }
    static QString Description(QAccessibleInterface* cell)
    {
        return cell->text(QAccessible::Description);
    }
};

TEST_F(OptionsGridKeysTest, KeysMoveTheDateAcrossMonthEndsAndKeepTheFocusInTheGrid)
{
    struct Case {
        QDate start;
        int key;
        QDate expected;
        bool beeps;
        const char* month;
    };
    const Case cases[] = {
        {QDate(2026, 12, 15), Qt::Key_Right, QDate(2026, 12, 16), false, "December"},
        {QDate(2026, 12, 15), Qt::Key_Down, QDate(2026, 12, 22), false, "December"},
        {QDate(2026, 12, 15), Qt::Key_Home, QDate(2026, 12, 1), false, "December"},
        {QDate(2026, 12, 15), Qt::Key_End, QDate(2026, 12, 31), false, "December"},
        {QDate(2026, 12, 31), Qt::Key_Right, QDate(2027, 1, 1), false, "January"},
        {QDate(2024, 3, 1), Qt::Key_Left, QDate(2024, 2, 29), false, "February"},
        {QDate(2023, 3, 1), Qt::Key_Left, QDate(2023, 2, 28), false, "February"},
        {QDate(2026, 1, 31), Qt::Key_Down, QDate(2026, 2, 7), false, "February"},
        {QDate(2024, 1, 31), Qt::Key_PageDown, QDate(2024, 2, 29), false, "February"},
        {QDate(2100, 12, 31), Qt::Key_Right, QDate(2100, 12, 31), true, "December"},
        {QDate(2100, 12, 15), Qt::Key_PageDown, QDate(2100, 12, 15), true, "December"},
        {QDate(1900, 1, 1), Qt::Key_Left, QDate(1900, 1, 1), true, "January"},
        {QDate(1900, 1, 3), Qt::Key_Up, QDate(1900, 1, 3), true, "January"},
    };
    AddStill(UnallocatedStillName("Moon"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start.toString(Qt::ISODate).toStdString() + " key " +
                     std::to_string(c.key));
        COptionsDialog& dialog = OpenWithGridFocused(c.start);
        const int beepsBefore = beeps_.Count();
        Press(c.key);
        EXPECT_EQ(beeps_.Count() - beepsBefore, c.beeps ? 1 : 0);
        EXPECT_EQ(dialog.CurrentDate(),
                  Date(c.expected.year(), c.expected.month(), c.expected.day()));
        EXPECT_EQ(dialog.ShownYear(), c.expected.year());
        EXPECT_EQ(dialog.ShownMonth(), c.expected.month() - 1);
        EXPECT_EQ(Grid().SelectedDay(), c.expected.day());
        EXPECT_EQ(Field(CalendarIds::kMonthField), c.month);
        EXPECT_EQ(Field(CalendarIds::kYearField), QString::number(c.expected.year()));
        EXPECT_EQ(QApplication::focusWidget(), &Grid());
    }
}

TEST_F(OptionsGridKeysTest, AKeyMoveSelectsTheAllocationOfTheNewDateAsAClickDoes)
{
    AddStill(UnallocatedStillName("Moon"));
    AddStill(UnallocatedStillName("Sun"));
    Allocate(Entry(kDay, Date(2026, 12, 16), Date(2026, 12, 16), "Sun"));
    Allocate(Entry(kMonth, Date(2027, 1, 1), Date(2027, 1, 31), "Moon"));
    COptionsDialog& dialog = OpenWithGridFocused(QDate(2026, 12, 15));
    ASSERT_EQ(dialog.AllocateLabelBitmap(), CalendarIds::kAllocateLabelBitmap);

    Press(Qt::Key_Right);
    EXPECT_EQ(dialog.SelectedTitle(), "Sun");
    EXPECT_EQ(Box().currentText(), "Sun");
    EXPECT_EQ(dialog.Mode(), kDay);
    EXPECT_EQ(dialog.AllocateLabelBitmap(), CalendarIds::kClearLabelBitmap);

    Press(Qt::Key_End);
    EXPECT_EQ(dialog.AllocateLabelBitmap(), CalendarIds::kAllocateLabelBitmap);
    Press(Qt::Key_Right);
    EXPECT_EQ(dialog.CurrentDate(), Date(2027, 1, 1));
    EXPECT_EQ(dialog.Mode(), kMonth);
    EXPECT_EQ(dialog.SelectedTitle(), "Moon");
    EXPECT_TRUE(Checked(CalendarIds::kMonthRadio));
    EXPECT_EQ(QApplication::focusWidget(), &Grid());

    // A click still hands the focus to the picture box.
    ClickCell(9);
    EXPECT_EQ(dialog.CurrentDate(), Date(2027, 1, 10));
    EXPECT_EQ(QApplication::focusWidget(), &Box());
}

TEST_F(OptionsGridKeysTest, EnterAndEscapeStillCloseTheWindowFromTheGrid)
{
    COptionsDialog& dialog = OpenWithGridFocused(QDate(2026, 12, 15));
    Press(Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());

    OpenWithGridFocused(QDate(2026, 12, 15));
    Press(Qt::Key_Escape);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(dialog.isVisible());
}

// Enter presses the focused push button and leaves the window open; on a period button it
// closes the window as elsewhere.
TEST_F(OptionsGridKeysTest, EnterPressesTheFocusedPushButton)
{
    AddStill(UnallocatedStillName("Sun"));
    COptionsDialog& dialog = OpenWithGridFocused(QDate(2026, 12, 15));
    ChooseInBox(QStringLiteral("Sun"));
    Button().setFocus(Qt::TabFocusReason);
    Press(Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.AllocateLabelBitmap(), CalendarIds::kClearLabelBitmap);

    FindControl<QAbstractButton>(dialog, CalendarIds::kDayRadio)->setFocus(Qt::TabFocusReason);
    Press(Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(OptionsGridKeysTest, EachCellTellsThePictureItsDateShows)
{
    AddStill(UnallocatedStillName("Moon"));
    AddStill(UnallocatedStillName("Sun"));
    Allocate(Entry(kDay, Date(2026, 12, 16), Date(2026, 12, 16), "Sun"));
    Allocate(Entry(kMonth, Date(2027, 1, 1), Date(2027, 1, 31), "Moon"));
    OpenWithGridFocused(QDate(2026, 12, 15));
    // December 2026 begins on a Tuesday; its four grey cells are 1 to 4 January 2027.
    EXPECT_EQ(Cell(2, 1)->text(QAccessible::Name), "Wednesday, December 16, 2026");
    EXPECT_EQ(Description(Cell(2, 1)), "Picture: Sun");
    EXPECT_EQ(Description(Cell(2, 0)), "No picture");
    EXPECT_EQ(Description(Cell(4, 3)), "Next month, Picture: Moon");

    // Allocating by the button tells the tools that the cells changed.
    ScopedAccessibleRecorder told;
    ChooseInBox("Moon");
    static_cast<QAbstractButton&>(Button()).click();
    EXPECT_EQ(Description(Cell(2, 0)), "Picture: Moon");
    EXPECT_EQ(told.OfType(QAccessible::DescriptionChanged).size(), 35u);
}

}  // namespace

namespace {

// The Month and Year spins by keys, the picture box closed and the button 1022: no key changes an
// allocation through a control it was not pressed on, and each change is told through the focus.
class OptionsKeysTest : public OptionsGridKeysTest {
protected:
    QWidget* Spin(int id) { return FindControl<QWidget>(*dialog_, id); }
    const std::string& TitleAt(CalendarDateTime date, AllocationKind kind)
    {
        return Allocations().FindAllocation(date, kind)->title;
    }
};

TEST_F(OptionsKeysTest, KeysOnASpinStepItEveryTimeAndLeaveTheAllocationsAlone)
{
    AddStill(UnallocatedStillName("Moon"));
    AddStill(UnallocatedStillName("Sun"));
    Allocate(Entry(kMonth, Date(2026, 11, 1), Date(2026, 11, 30), "Moon"));
    Allocate(Entry(kMonth, Date(2026, 10, 1), Date(2026, 10, 31), "Moon"));
    COptionsDialog& dialog = OpenWithGridFocused(QDate(2026, 12, 15));
    Spin(CalendarIds::kMonthSpin)->setFocus(Qt::TabFocusReason);
    for (int press = 0; press < 3; ++press) Press(Qt::Key_Down);
    EXPECT_EQ(dialog.CurrentDate(), Date(2026, 9, 15));
    EXPECT_EQ(QApplication::focusWidget(), Spin(CalendarIds::kMonthSpin));
    EXPECT_EQ(TitleAt(Date(2026, 11, 15), kMonth), "Moon");
    EXPECT_EQ(TitleAt(Date(2026, 10, 15), kMonth), "Moon");

    Spin(CalendarIds::kYearSpin)->setFocus(Qt::TabFocusReason);
    Press(Qt::Key_Up);
    Press(Qt::Key_Up);
    EXPECT_EQ(dialog.CurrentDate(), Date(2028, 9, 15));
    EXPECT_EQ(QApplication::focusWidget(), Spin(CalendarIds::kYearSpin));

    // A click on the arrows still hands the focus to the picture box.
    Grid().setFocus(Qt::TabFocusReason);
    StepMonth(+1);
    EXPECT_EQ(dialog.CurrentDate(), Date(2028, 10, 15));
    EXPECT_EQ(QApplication::focusWidget(), &Box());
}

TEST_F(OptionsKeysTest, TheClosedBoxChangesTheAllocationOnlyOnEnterAndSaysSo)
{
    AddStill(UnallocatedStillName("Moon"));
    AddStill(UnallocatedStillName("Sun"));
    Allocate(Entry(kDay, Date(2026, 12, 15), Date(2026, 12, 15), "Moon"));
    COptionsDialog& dialog = OpenWithGridFocused(QDate(2026, 12, 15));
    Box().setFocus(Qt::TabFocusReason);

    Press(Qt::Key_Down);
    EXPECT_EQ(Box().currentText(), "Sun");
    Press(Qt::Key_M);
    EXPECT_EQ(Box().currentText(), "Moon");
    Press(Qt::Key_Down);
    EXPECT_EQ(Box().currentText(), "Sun");
    EXPECT_EQ(TitleAt(Date(2026, 12, 15), kDay), "Moon");
    EXPECT_EQ(AnnouncementOf(&dialog), nullptr);

    Press(Qt::Key_Return);
    EXPECT_EQ(TitleAt(Date(2026, 12, 15), kDay), "Sun");
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_NE(AnnouncementOf(&dialog), nullptr);
    EXPECT_EQ(AnnouncementOf(&dialog)->accessibleName(), "December 15: Sun, allocated");
    // Spoken once: not also carried by the box, read again each time the box is reached.
    EXPECT_EQ(Box().accessibleDescription(), "");
}

TEST_F(OptionsKeysTest, AllocatingAndClearingByKeysKeepTheFocusAndAreSpoken)
{
    AddStill(UnallocatedStillName("Moon"));
    AddStill(UnallocatedStillName("Sun"));
    OpenWithGridFocused(QDate(2026, 12, 19));
    Box().setFocus(Qt::TabFocusReason);
    Press(Qt::Key_Down);
    const QString chosen = Box().currentText();
    Button().setFocus(Qt::TabFocusReason);
    Press(Qt::Key_Space);
    EXPECT_EQ(TitleAt(Date(2026, 12, 19), kDay), chosen.toStdString());
    EXPECT_EQ(QApplication::focusWidget(), &Button());
    ASSERT_NE(AnnouncementOf(dialog_.get()), nullptr);
    EXPECT_EQ(AnnouncementOf(dialog_.get())->accessibleName(),
              "December 19: " + chosen + ", allocated");

    Press(Qt::Key_Space);
    EXPECT_EQ(Allocations().FindAllocation(Date(2026, 12, 19), kDay), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), &Button());
    EXPECT_EQ(AnnouncementOf(dialog_.get())->accessibleName(), "December 19: allocation cleared");
}

// The arrows in the period buttons choose a period and stay there; Ctrl, which also silences a
// screen reader, switches to the user-defined period with a word the first time only.
TEST_F(OptionsKeysTest, PeriodKeysKeepTheFocusAndCtrlSaysItsSwitch)
{
    AddStill(UnallocatedStillName("Moon"));
    OpenWithGridFocused(QDate(2026, 12, 19));
    auto* day = FindControl<QAbstractButton>(*dialog_, CalendarIds::kDayRadio);
    day->setFocus(Qt::TabFocusReason);
    Press(Qt::Key_Up);
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    EXPECT_NE(focused, &Box());
    EXPECT_TRUE(qobject_cast<QAbstractButton*>(focused)->isChecked());

    Press(Qt::Key_Control);
    EXPECT_TRUE(Checked(CalendarIds::kUserDefinedRadio));
    EXPECT_EQ(QApplication::focusWidget(), focused);
    ASSERT_NE(AnnouncementOf(dialog_.get()), nullptr);
    const QString told = AnnouncementOf(dialog_.get())->accessibleName();
    EXPECT_TRUE(told.endsWith(" period")) << told.toStdString();
    AnnouncementOf(dialog_.get())->setAccessibleName(QString());
    Press(Qt::Key_Control);
    EXPECT_EQ(AnnouncementOf(dialog_.get())->accessibleName(), "");
}

}  // namespace
