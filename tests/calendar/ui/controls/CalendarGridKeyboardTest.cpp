/*
 * Drives a full-size month grid with simulated keys and checks which date it asks for, which keys
 * it leaves to its parent window and how its focus frame is painted. The fixture sets the grid
 * between two line edits, so that Tab can enter and leave it. Keys go to the widget with the
 * focus: one the grid takes comes back as a dateRequested signal and lands in requested_, one it
 * ignores travels up to the owner's list. The frame is judged by pixels read from a rendering of
 * the owner.
 */
#include <gtest/gtest.h>

#include <QDate>
#include <QLineEdit>
#include <QTest>
#include <algorithm>
#include <cstddef>
#include <vector>

#include "calendar/ui/controls/CCalendarGrid.h"
#include "resources/ResourceIds.h"
#include "resources/layouts/CalendarMainLayout.h"
#include "tests/support/ui/WidgetTestSupport.h"

namespace {

// The owner window: the keys that reach it past the grid, the modifier keys held for them left
// out.
class KeyOwner : public QWidget {
public:
    std::vector<int> keys;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        const int key = event->key();
        // QTest sends a held modifier as a key press of its own before the main key. Without this
        // filter a Shift entry could turn up beside the key under test and break the exact
        // comparisons of the list.
        if (key != Qt::Key_Shift && key != Qt::Key_Control && key != Qt::Key_Alt) {
            keys.push_back(key);
        }
    }
};

struct Requested {
    int year, month, day;
    friend bool operator==(const Requested&, const Requested&) = default;
};

// Lets gtest print a mismatched date readably, as 2027-1-1; it stands in the struct's own
// namespace so that lookup finds it.
std::ostream& operator<<(std::ostream& out, const Requested& date)
{
    return out << date.year << '-' << date.month << '-' << date.day;
}

class CalendarGridKeyboardTest : public ::testing::Test {
protected:
    CalendarGridKeyboardTest()
    {
        owner_.resize(351, 470);
        before_->move(0, 0);
        after_->move(200, 0);
        grid_->AttachCells(CalendarMainLayout::kLayout, CalendarIds::kFirstHeaderCell,
                           CalendarIds::kFirstDayCell);
        QObject::connect(grid_, &CCalendarGrid::dateRequested, [this](int y, int m, int d) {
            requested_.push_back({y, m, d});
        });
        owner_.show();
        // QApplication::focusWidget() is null while no window of the program is active, and Press
        // sends its keys there.
        QApplication::setActiveWindow(&owner_);
    }

    void SetDate(const QDate& date) { grid_->SetDate(date.year(), date.month(), date.day()); }
    // A key as the keyboard gives it: to the widget that has the focus.
    void Press(int key, Qt::KeyboardModifiers held = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key), held);
    }
    // The dotted focus frame's column: inside the selection's sunken edge, left of the number.
    std::vector<int> FrameColumnGreys(int index)
    {
        const QImage image = Render(&owner_);
        const QRect cell = grid_->DayCellRect(index);
        std::vector<int> greys;
        // The index is zero-based, so day 15 is cell 14. QRect::bottom() is the last row inside
        // the cell: the loop leaves out five rows at the top and six at the bottom.
        for (int y = cell.top() + 5; y <= cell.bottom() - 6; ++y) {
            greys.push_back(qGray(image.pixel(cell.left() + 4, y)));
        }
        return greys;
    }

    // Parent and owner of the three widgets below, so it is declared before them. Their creation
    // order is also Qt's default Tab order, which TabAndAClickGiveTheGridTheFocus relies on.
    KeyOwner owner_;
    QLineEdit* before_ = new QLineEdit(&owner_);
    CCalendarGrid* grid_ = new CCalendarGrid(CCalendarGrid::Mode::FullSize, &owner_);
    QLineEdit* after_ = new QLineEdit(&owner_);
    std::vector<Requested> requested_;
};

TEST_F(CalendarGridKeyboardTest, TabAndAClickGiveTheGridTheFocus)
{
    before_->setFocus(Qt::OtherFocusReason);
    Press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), grid_);
    Press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), after_);

    grid_->SetDate(2026, 12, 15);
    // DayCellRect gives owner coordinates and mouseClick wants the grid's own, hence the
    // subtraction. The focus is on after_ here, so the click itself has to bring it back.
    QTest::mouseClick(grid_, Qt::LeftButton, Qt::NoModifier,
                      grid_->DayCellRect(20).center() - grid_->pos());
    EXPECT_EQ(QApplication::focusWidget(), grid_);
}

TEST_F(CalendarGridKeyboardTest, KeysAskForTheDateTheyMoveTo)
{
    struct Case {
        QDate start;
        int key;
        Qt::KeyboardModifiers held;
        Requested wanted;
    };
    // Up and Down move seven days: January 31 plus 7 is February 7, and January 3 minus 7 is
    // December 27 of the year before. PageUp and PageDown move a month, or a year with Shift, and
    // cut the day to fit, as February 29, 2024 becomes February 28, 2025.
    const Case cases[] = {
        {QDate(2026, 12, 15), Qt::Key_Right, {}, {2026, 12, 16}},
        {QDate(2026, 12, 15), Qt::Key_Left, {}, {2026, 12, 14}},
        {QDate(2026, 12, 15), Qt::Key_Up, {}, {2026, 12, 8}},
        {QDate(2026, 12, 15), Qt::Key_Down, {}, {2026, 12, 22}},
        {QDate(2026, 12, 15), Qt::Key_Home, {}, {2026, 12, 1}},
        {QDate(2026, 12, 15), Qt::Key_End, {}, {2026, 12, 31}},
        {QDate(2023, 2, 10), Qt::Key_End, {}, {2023, 2, 28}},
        {QDate(2024, 2, 10), Qt::Key_End, {}, {2024, 2, 29}},
        // Across month and year ends.
        {QDate(2026, 12, 31), Qt::Key_Right, {}, {2027, 1, 1}},
        {QDate(2024, 3, 1), Qt::Key_Left, {}, {2024, 2, 29}},
        {QDate(2023, 3, 1), Qt::Key_Left, {}, {2023, 2, 28}},
        {QDate(2026, 1, 31), Qt::Key_Down, {}, {2026, 2, 7}},
        {QDate(2026, 1, 3), Qt::Key_Up, {}, {2025, 12, 27}},
        // A month or a year, the day kept or cut to a shorter month.
        {QDate(2026, 3, 31), Qt::Key_PageUp, {}, {2026, 2, 28}},
        {QDate(2024, 1, 31), Qt::Key_PageDown, {}, {2024, 2, 29}},
        {QDate(2026, 12, 15), Qt::Key_PageDown, {}, {2027, 1, 15}},
        {QDate(2024, 2, 29), Qt::Key_PageDown, Qt::ShiftModifier, {2025, 2, 28}},
        {QDate(2026, 12, 15), Qt::Key_PageUp, Qt::ShiftModifier, {2025, 12, 15}},
        // Past the years the owners show: the owner refuses.
        {QDate(2100, 12, 31), Qt::Key_Right, {}, {2101, 1, 1}},
        {QDate(1900, 1, 1), Qt::Key_Left, {}, {1899, 12, 31}},
        // The arrows of the number pad.
        {QDate(2026, 12, 15), Qt::Key_Right, Qt::KeypadModifier, {2026, 12, 16}},
    };
    grid_->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), grid_);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start.toString(Qt::ISODate).toStdString() + " key " +
                     std::to_string(c.key));
        SetDate(c.start);
        // Emptied after the start date is set, so that the count below covers the key press alone.
        requested_.clear();
        Press(c.key, c.held);
        ASSERT_EQ(requested_.size(), 1u);
        EXPECT_EQ(requested_[0], c.wanted);
        // The grid only asks: its owner moves the selection.
        EXPECT_EQ(grid_->SelectedDay(), c.start.day());
    }
    // No date key may be both answered and passed on; the Shift of the year moves is already
    // filtered out by KeyOwner.
    EXPECT_TRUE(owner_.keys.empty());
}

TEST_F(CalendarGridKeyboardTest, OtherKeysGoOnToTheOwner)
{
    struct Case {
        int key;
        Qt::KeyboardModifiers held;
    };
    // Modifiers matter: a plain arrow or Home moves the date, but with Ctrl, Alt or Shift as here
    // it belongs to the owner.
    const Case cases[] = {
        {Qt::Key_Return, {}},   {Qt::Key_Enter, Qt::KeypadModifier},
        {Qt::Key_Escape, {}},   {Qt::Key_Space, {}},
        {Qt::Key_Right, Qt::ControlModifier}, {Qt::Key_Left, Qt::AltModifier},
        {Qt::Key_Home, Qt::ShiftModifier},    {Qt::Key_A, {}},
    };
    grid_->SetDate(2026, 12, 15);
    grid_->setFocus(Qt::TabFocusReason);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        owner_.keys.clear();
        Press(c.key, c.held);
        EXPECT_EQ(owner_.keys, std::vector<int>{c.key});
        EXPECT_EQ(QApplication::focusWidget(), grid_);
    }
    EXPECT_TRUE(requested_.empty());
}

TEST_F(CalendarGridKeyboardTest, TheFocusIsADottedFrameInTheSelectedCellOnly)
{
    grid_->SetDate(2026, 12, 15);
    before_->setFocus(Qt::OtherFocusReason);
    // Without the focus the selection is its grey all over.
    for (const int grey : FrameColumnGreys(14)) EXPECT_EQ(grey, 150);

    grid_->setFocus(Qt::TabFocusReason);
    const std::vector<int> focused = FrameColumnGreys(14);
    const auto dark = std::count_if(focused.begin(), focused.end(), [](int g) { return g < 60; });
    const auto light = std::count_if(focused.begin(), focused.end(), [](int g) { return g > 200; });
    EXPECT_GE(dark, 4);
    EXPECT_GE(light, 4);
    // Dark and light pixels must make up the whole column: the selection's grey of 150 falls in
    // neither group, so a gap in the frame would fail here.
    EXPECT_EQ(dark + light, static_cast<std::ptrdiff_t>(focused.size()));
    // Another cell shows no frame.
    const QImage image = Render(&owner_);
    const QRect other = grid_->DayCellRect(16);
    for (int y = other.top() + 5; y <= other.bottom() - 6; ++y) {
        // A column of one colour from top to bottom has no dots in it, whatever that colour is.
        EXPECT_EQ(image.pixel(other.left() + 4, y), image.pixel(other.left() + 4, other.top() + 5));
    }

    before_->setFocus(Qt::OtherFocusReason);
    for (const int grey : FrameColumnGreys(14)) EXPECT_EQ(grey, 150);
}

}  // namespace
