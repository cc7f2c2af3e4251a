/*
 * Opens the month picker over an owner window, drives it with keys, clicks and focus events, and
 * checks the chosen year and month, whether the popup is still visible and what it notified.
 * Moving about changes the picker's own values at once, but monthChanged is expected only when it
 * closes with a choice that differs from the one it opened with. Months count from 0, so 0 is
 * January and 11 is December. A closed picker stays readable until the event loop runs again,
 * which is why the tests can still ask for its values after closing it.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QKeyEvent>
#include <QPointer>
#include <QTest>
#include <functional>

#include "calendar/ui/controls/CMonthPicker.h"
#include "tests/support/ui/ScopedAccessibleRecorder.h"
#include "tests/support/ui/WidgetTestSupport.h"

namespace {

class MonthPickerTest : public ::testing::Test {
protected:
    MonthPickerTest() { owner_.resize(351, 470); }

    // Makes a new picker for each call and records its notifications in notified_, which is not
    // cleared between calls. A test that opens several pickers closes the earlier one first,
    // because picker_ follows just the latest.
    CMonthPicker* Open(int year, int month)
    {
        picker_ = new CMonthPicker(&owner_);
        QObject::connect(picker_, &CMonthPicker::monthChanged,
                         [this](int newYear, int newMonth) { notified_.emplace_back(newYear, newMonth); });
        picker_->Open(QPoint(100, 200), year, month);
        return picker_;
    }

    void ClickBox(const QRect& box) { Click(picker_, box.center()); }

    QWidget owner_;
    QPointer<CMonthPicker> picker_;
    std::vector<std::pair<int, int>> notified_;
};

TEST_F(MonthPickerTest, EscRestoresBothValuesWithoutNotifying)
{
    Open(2000, 4);
    // Changes the month from 4 to 5 and then the year from 2000 to 2001, so that Escape has both
    // values to put back.
    SendKey(picker_, Qt::Key_Right);
    ClickBox(picker_->NextBox());
    EXPECT_EQ(picker_->Year(), 2001);
    EXPECT_EQ(picker_->Month(), 5);
    SendKey(picker_, Qt::Key_Escape);
    ASSERT_TRUE(picker_);  // deleted only when the event loop runs again
    EXPECT_FALSE(picker_->isVisible());
    EXPECT_EQ(picker_->Year(), 2000);
    EXPECT_EQ(picker_->Month(), 4);
    EXPECT_TRUE(notified_.empty());
}

// The picker keeps to the years the spin arrows reach: 1900 to 2100.
TEST_F(MonthPickerTest, ArrowBoxesStopAt1900And2100)
{
    Open(2099, 0);
    // The first click reaches 2100 and the second has to leave it there. The same pair of clicks
    // on the other box goes from 1901 to 1900 and stays.
    ClickBox(picker_->NextBox());
    ClickBox(picker_->NextBox());
    EXPECT_EQ(picker_->Year(), 2100);
    picker_->close();

    Open(2060, 0);
    ClickBox(picker_->NextBox());
    EXPECT_EQ(picker_->Year(), 2061);
    picker_->close();

    Open(1901, 0);
    ClickBox(picker_->PreviousBox());
    ClickBox(picker_->PreviousBox());
    EXPECT_EQ(picker_->Year(), 1900);
    EXPECT_TRUE(picker_->isVisible());
}

TEST_F(MonthPickerTest, ArrowKeysStepWithinTheYearsTheSpinsReach)
{
    struct Case {
        int year, month, key, newYear, newMonth;
    };
    // Left and Right move one month, Up and Down three, carrying into the next or previous year:
    // month 1 of 2000 less 3 is -2, which becomes month 10 of 1999. A step that would leave the
    // range is dropped whole instead of being cut short, so Up from month 2 of 1900 stays at 2
    // while Up from month 3 reaches 0.
    const Case cases[] = {
        {1900, 1, Qt::Key_Left, 1900, 0},   {1900, 0, Qt::Key_Left, 1900, 0},
        {1900, 2, Qt::Key_Up, 1900, 2},     {1900, 3, Qt::Key_Up, 1900, 0},
        {2050, 11, Qt::Key_Right, 2051, 0}, {2100, 11, Qt::Key_Right, 2100, 11},
        {2100, 9, Qt::Key_Down, 2100, 9},   {2100, 8, Qt::Key_Down, 2100, 11},
        {2000, 9, Qt::Key_Down, 2001, 0},   {2000, 1, Qt::Key_Up, 1999, 10},
        {2000, 5, Qt::Key_Down, 2000, 8},   {2000, 5, Qt::Key_F1, 2000, 5},
    };
    for (const Case& c : cases) {
        Open(c.year, c.month);
        SendKey(picker_, c.key);
        EXPECT_EQ(picker_->Year(), c.newYear) << c.key;
        EXPECT_EQ(picker_->Month(), c.newMonth) << c.key;
        EXPECT_TRUE(picker_->isVisible());
        picker_->close();
    }
}

TEST_F(MonthPickerTest, PressOnAMonthAndReleaseOutsideTheMonthsKeepsItOpen)
{
    Open(2004, 0);
    SendMouse(picker_, QEvent::MouseButtonPress, picker_->MonthRect(1).center());
    // The press has already chosen month 1, but a release over the year is no confirmation: the
    // popup stays open with the new month and tells nobody until Return.
    SendMouse(picker_, QEvent::MouseButtonRelease, picker_->YearBox().center());
    EXPECT_TRUE(picker_->isVisible());
    EXPECT_EQ(picker_->Month(), 1);
    EXPECT_TRUE(notified_.empty());

    SendKey(picker_, Qt::Key_Return);
    EXPECT_FALSE(picker_->isVisible());
    EXPECT_EQ(notified_, (std::vector<std::pair<int, int>>{{2004, 1}}));
}

TEST_F(MonthPickerTest, AClickOnAMonthClosesAndNotifiesOnce)
{
    Open(2004, 0);
    ClickBox(picker_->MonthRect(1));
    EXPECT_FALSE(picker_->isVisible());
    EXPECT_EQ(notified_, (std::vector<std::pair<int, int>>{{2004, 1}}));

    // Unchanged values close without a notification.
    Open(2004, 7);
    SendKey(picker_, Qt::Key_Space);
    EXPECT_FALSE(picker_->isVisible());
    // The one entry is from the first picker; Space confirmed month 7 unchanged and added nothing.
    EXPECT_EQ(notified_.size(), 1u);
}

TEST_F(MonthPickerTest, LosingTheFocusCloses)
{
    Open(2004, 0);
    SendKey(picker_, Qt::Key_Down);
    // Qt gives this reason when another popup takes the keyboard focus, as a context menu does. It
    // must not close the picker, whereas the loss of the active window below must.
    QFocusEvent popupFocus(QEvent::FocusOut, Qt::PopupFocusReason);
    QApplication::sendEvent(picker_, &popupFocus);
    EXPECT_TRUE(picker_->isVisible());
    QFocusEvent lost(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(picker_, &lost);
    EXPECT_FALSE(picker_->isVisible());
    // Closing by loss of focus keeps the choice, unlike Escape: Down moved month 0 to 3, and that
    // is notified.
    EXPECT_EQ(notified_, (std::vector<std::pair<int, int>>{{2004, 3}}));
}

TEST_F(MonthPickerTest, TheMonthVariableIsHighlightedAndThePopupSitsBelowTheArrow)
{
    QWidget spin(&owner_);
    spin.setGeometry(93, 260, 15, 20);
    owner_.show();
    // Goes past the fixture's Open, so nothing from this picker reaches notified_.
    picker_ = CMonthPicker::OpenBelow(&spin, &owner_, 2004, 6);
    // The arrows are 20 high, so their local point (0, 20) is just below their lower left corner.
    // The popup is placed in global coordinates, hence the mapping.
    EXPECT_EQ(picker_->geometry().topLeft(), spin.mapToGlobal(QPoint(0, 20)))
        << picker_->pos().x() << ',' << picker_->pos().y();
    EXPECT_EQ(picker_->size(), QSize(200, 100));

    const QRgb highlight = picker_->palette().color(QPalette::Highlight).rgb();
    QImage image = Render(picker_);
    EXPECT_EQ(image.pixel(picker_->MonthRect(6).topLeft() + QPoint(1, 1)), highlight);
    EXPECT_NE(image.pixel(picker_->MonthRect(2).topLeft() + QPoint(1, 1)), highlight);
    // A press without a release moves the highlight to month 2 and leaves the popup open for the
    // second rendering.
    SendMouse(picker_, QEvent::MouseButtonPress, picker_->MonthRect(2).center());
    image = Render(picker_);
    EXPECT_NE(image.pixel(picker_->MonthRect(6).topLeft() + QPoint(1, 1)), highlight);
    EXPECT_EQ(image.pixel(picker_->MonthRect(2).topLeft() + QPoint(1, 1)), highlight);
    picker_->close();
}

// A listener hears each month and year chosen: the focus moves to it, and another year's month
// is another object (a screen reader ignores a new name of the object it is on).
TEST_F(MonthPickerTest, TheFocusFollowsTheChoice)
{
    // Must exist before the picker opens, or the focus events of the opening itself would be
    // missed.
    ScopedAccessibleRecorder told;
    CMonthPicker* picker = Open(2000, 11);
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(picker);
    EXPECT_EQ(read->role(), QAccessible::Dialog);
    EXPECT_EQ(read->text(QAccessible::Name), "Choose a month");
    ASSERT_EQ(read->childCount(), 12);
    EXPECT_EQ(read->child(0)->text(QAccessible::Name), "January 2000");
    QCoreApplication::processEvents();  // the month's focus follows the popup's
    ASSERT_FALSE(told.Updates().empty());
    EXPECT_EQ(told.Updates().back().type, QAccessible::Focus);
    EXPECT_EQ(told.Updates().back().name, "December 2000");
    EXPECT_EQ(read->focusChild(), read->child(11));
    EXPECT_TRUE(read->child(11)->state().focused);
    EXPECT_FALSE(read->child(10)->state().selected);

    struct Case {
        std::function<void()> change;
        const char* name;
    };
    // The rows build on each other and must keep their order. From December 2000, Right gives
    // January 2001, Up goes back three months to October 2000, the next box keeps October but
    // moves to 2001, and the press takes February of that year.
    const Case cases[] = {
        {[picker] { QTest::keyClick(picker, Qt::Key_Right); }, "January 2001"},
        {[picker] { QTest::keyClick(picker, Qt::Key_Up); }, "October 2000"},
        {[this, picker] { ClickBox(picker->NextBox()); }, "October 2001"},
        // A press on a month chooses it; the release would close the popup.
        {[picker] {
             SendMouse(picker, QEvent::MouseButtonPress, picker->MonthRect(1).center());
         },
         "February 2001"},
    };
    QAccessible::Id before = QAccessible::uniqueId(read->focusChild());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        told.Clear();
        c.change();
        const std::vector<AccessibleUpdate> focus = told.OfType(QAccessible::Focus);
        // Exactly one focus event for each change: none would leave the listener silent, and two
        // would make it speak twice.
        ASSERT_EQ(focus.size(), 1u);
        EXPECT_EQ(focus[0].name, c.name);
        QAccessibleInterface* now = read->focusChild();
        ASSERT_NE(now, nullptr);
        // The next box keeps the month's position and changes just the year, so this holds there
        // only if the month is a new accessible object and not the old one renamed.
        EXPECT_NE(QAccessible::uniqueId(now), before);
        EXPECT_EQ(now->text(QAccessible::Name), c.name);
        before = QAccessible::uniqueId(now);
    }
}

}  // namespace
