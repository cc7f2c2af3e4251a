#include <gtest/gtest.h>

#include <QAccessible>
#include <QLineEdit>
#include <memory>

#include "calendar/ui/controls/CCalendarGrid.h"
#include "resources/ResourceIds.h"
#include "resources/layouts/CalendarMainLayout.h"
#include "tests/support/ui/ScopedAccessibleRecorder.h"
#include "tests/support/ui/WidgetTestSupport.h"

namespace {

constexpr int kFirstDayChild = 7;  // the seven headers come first

// December 2026 begins on a Tuesday and has 31 days: four grey cells of January 2027.
class CalendarGridAccessibleTest : public ::testing::Test {
protected:
    CalendarGridAccessibleTest()
    {
        owner_->resize(351, 470);
        grid_->AttachCells(CalendarMainLayout::kLayout, CalendarIds::kFirstHeaderCell,
                           CalendarIds::kFirstDayCell);
        grid_->SetDate(2026, 12, 15);
        owner_->show();
        QApplication::setActiveWindow(owner_.get());
    }

    QAccessibleInterface* Table() const { return QAccessible::queryAccessibleInterface(grid_); }
    QAccessibleInterface* Cell(int row, int column) const
    {
        return Table()->child(kFirstDayChild + 7 * row + column);
    }
    static QString Name(QAccessibleInterface* object) { return object->text(QAccessible::Name); }
    static QString Description(QAccessibleInterface* object)
    {
        return object->text(QAccessible::Description);
    }

    std::unique_ptr<QWidget> owner_ = std::make_unique<QWidget>();
    QLineEdit* other_ = new QLineEdit(owner_.get());
    CCalendarGrid* grid_ = new CCalendarGrid(CCalendarGrid::Mode::FullSize, owner_.get());
};

TEST_F(CalendarGridAccessibleTest, TheGridIsATableOfItsMonthUnderWeekdayHeaders)
{
    QAccessibleInterface* table = Table();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->role(), QAccessible::Table);
    EXPECT_EQ(Name(table), "December 2026");
    // Without a table interface: a screen reader that finds one reads the whole week each time
    // the focused cell changes row.
    EXPECT_EQ(table->tableInterface(), nullptr);
    EXPECT_EQ(table->childCount(), 42);
    EXPECT_TRUE(table->state().focusable);

    const char* weekdays[] = {"Tuesday", "Wednesday", "Thursday", "Friday",
                              "Saturday", "Sunday", "Monday"};
    for (int column = 0; column < 7; ++column) {
        QAccessibleInterface* header = table->child(column);
        ASSERT_NE(header, nullptr);
        EXPECT_EQ(header->role(), QAccessible::ColumnHeader) << column;
        EXPECT_EQ(Name(header), weekdays[column]);
    }
}

TEST_F(CalendarGridAccessibleTest, EachCellIsNamedByItsFullDate)
{
    struct Case {
        int row, column;
        const char* name;
        const char* description;
    };
    const Case cases[] = {
        {0, 0, "Tuesday, December 1, 2026", ""},
        {2, 0, "Tuesday, December 15, 2026", ""},
        {3, 3, "Friday, December 25, 2026", ""},
        {4, 2, "Thursday, December 31, 2026", ""},
        {4, 3, "Friday, January 1, 2027", "Next month"},
        {4, 6, "Monday, January 4, 2027", "Next month"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QAccessibleInterface* cell = Cell(c.row, c.column);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->role(), QAccessible::Cell);
        EXPECT_EQ(Name(cell), c.name);
        EXPECT_EQ(Description(cell), c.description);
        // No place in a table either: a screen reader would read the column's weekday header
        // before the date that names it already.
        EXPECT_EQ(cell->tableCellInterface(), nullptr);
        EXPECT_EQ(cell->parent(), Table());
        EXPECT_EQ(Table()->indexOfChild(cell), kFirstDayChild + 7 * c.row + c.column);
    }

    // A leap February has one grey cell less than a plain one.
    grid_->SetDate(2024, 2, 10);
    EXPECT_EQ(Name(Table()), "February 2024");
    EXPECT_EQ(Name(Cell(4, 0)), "Thursday, February 29, 2024");
    EXPECT_EQ(Name(Cell(4, 1)), "Friday, March 1, 2024");
    EXPECT_EQ(Name(Table()->child(0)), "Thursday");
}

TEST_F(CalendarGridAccessibleTest, TheShownDateIsSelectedAndFocusedWithTheGrid)
{
    other_->setFocus(Qt::OtherFocusReason);
    QAccessibleInterface* fifteenth = Cell(2, 0);
    EXPECT_TRUE(fifteenth->state().selected);
    EXPECT_FALSE(fifteenth->state().focused);
    EXPECT_FALSE(Cell(2, 1)->state().selected);
    EXPECT_EQ(Table()->focusChild(), nullptr);

    grid_->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(fifteenth->state().focused);
    EXPECT_FALSE(Cell(2, 1)->state().focused);
    EXPECT_EQ(Table()->focusChild(), fifteenth);

    grid_->MoveSelection(15, 14);
    EXPECT_FALSE(fifteenth->state().selected);
    EXPECT_TRUE(Cell(2, 1)->state().selected);
    EXPECT_TRUE(Cell(2, 1)->state().focused);
    EXPECT_EQ(Table()->focusChild(), Cell(2, 1));
}

TEST_F(CalendarGridAccessibleTest, CellsLieWhereTheGridDrawsThem)
{
    const QRect cell = grid_->DayCellRect(16);
    const QPoint onScreen = owner_->mapToGlobal(cell.topLeft());
    EXPECT_EQ(Cell(2, 2)->rect(), QRect(onScreen, cell.size()));
    EXPECT_EQ(Table()->childAt(owner_->mapToGlobal(cell.center()).x(),
                               owner_->mapToGlobal(cell.center()).y()),
              Cell(2, 2));
    const QPoint header = owner_->mapToGlobal(grid_->HeaderCellRect(4).center());
    EXPECT_EQ(Name(Table()->childAt(header.x(), header.y())), "Saturday");
}

TEST_F(CalendarGridAccessibleTest, TheOwnerDescribesItsDates)
{
    grid_->SetCellDescription([](const CalendarDateTime& date) {
        if (date.Month() == 12 && date.Day() == 24) return QStringLiteral("Picture: Beach");
        if (date.Month() == 1 && date.Day() == 2) return QStringLiteral("Picture: Snow");
        return QString();
    });
    EXPECT_EQ(Description(Cell(3, 2)), "Picture: Beach");
    EXPECT_EQ(Description(Cell(3, 1)), "");
    EXPECT_EQ(Description(Cell(4, 4)), "Next month, Picture: Snow");
    EXPECT_EQ(Description(Cell(4, 3)), "Next month");
}

TEST_F(CalendarGridAccessibleTest, CellsAreMadeOnceAndGoWithTheGrid)
{
    QAccessibleInterface* cell = Cell(1, 1);
    EXPECT_EQ(Cell(1, 1), cell);
    EXPECT_EQ(Table()->child(kFirstDayChild + 8), cell);
    const QAccessible::Id cellId = QAccessible::uniqueId(cell);
    const QAccessible::Id headerId = QAccessible::uniqueId(Table()->child(3));
    ASSERT_EQ(QAccessible::accessibleInterface(cellId), cell);

    owner_.reset();
    EXPECT_EQ(QAccessible::accessibleInterface(cellId), nullptr);
    EXPECT_EQ(QAccessible::accessibleInterface(headerId), nullptr);
}

// What a screen reader hears: the focused cell follows the selection, so the new date is read.
TEST_F(CalendarGridAccessibleTest, TheNewDateIsAnnounced)
{
    ScopedAccessibleRecorder told;
    grid_->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();  // the cell's focus follows the grid's
    ASSERT_FALSE(told.OfType(QAccessible::Focus).empty());
    EXPECT_EQ(told.Updates().back().type, QAccessible::Focus);
    EXPECT_EQ(told.Updates().back().name, "Tuesday, December 15, 2026");

    told.Clear();
    grid_->MoveSelection(15, 14);
    ASSERT_EQ(told.Updates().size(), 3u);
    EXPECT_EQ(told.Updates()[0].type, QAccessible::SelectionRemove);
    EXPECT_EQ(told.Updates()[0].child, kFirstDayChild + 14);
    EXPECT_EQ(told.Updates()[1].type, QAccessible::Selection);
    EXPECT_EQ(told.Updates()[1].child, kFirstDayChild + 15);
    EXPECT_EQ(told.Updates()[2].type, QAccessible::Focus);
    EXPECT_EQ(told.Updates()[2].name, "Wednesday, December 16, 2026");

    // Another month renames the table and its headers; its cells are new objects, and the focus
    // goes to the new date.
    told.Clear();
    grid_->SetDate(2027, 1, 1);
    const std::vector<AccessibleUpdate> renamed = told.OfType(QAccessible::NameChanged);
    ASSERT_EQ(renamed.size(), 1u + 7u);
    EXPECT_EQ(renamed[0].child, -1);
    EXPECT_EQ(renamed[0].name, "January 2027");
    EXPECT_EQ(renamed[1].name, "Friday");
    EXPECT_EQ(told.Updates().back().type, QAccessible::Focus);
    EXPECT_EQ(told.Updates().back().name, "Friday, January 1, 2027");

    // Without the focus the selection changes, and nothing takes the focus.
    other_->setFocus(Qt::OtherFocusReason);
    QCoreApplication::processEvents();
    told.Clear();
    grid_->SetDate(2027, 1, 5);
    EXPECT_TRUE(told.OfType(QAccessible::Focus).empty());
    ASSERT_EQ(told.OfType(QAccessible::Selection).size(), 1u);
    EXPECT_EQ(told.OfType(QAccessible::Selection)[0].name, "Tuesday, January 5, 2027");

    told.Clear();
    grid_->CellDescriptionsChanged();
    EXPECT_EQ(told.OfType(QAccessible::DescriptionChanged).size(), 35u);
    EXPECT_EQ(told.Updates().size(), 35u);
}

// A screen reader ignores a new name of the object it is on: the same day of another month, in
// the same place of the grid, is another object. The one it replaced stays readable as its own
// date (the screen reader compares the new focus with it) until the place changes once more.
TEST_F(CalendarGridAccessibleTest, TheSameDayOfAnotherMonthIsAnotherObject)
{
    grid_->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    QAccessibleInterface* december15 = Cell(2, 0);
    const QAccessible::Id december15Id = QAccessible::uniqueId(december15);
    QAccessibleInterface* header = Table()->child(0);

    ScopedAccessibleRecorder told;
    grid_->SetDate(2027, 1, 15);
    QAccessibleInterface* january15 = Cell(2, 0);
    EXPECT_NE(QAccessible::uniqueId(january15), december15Id);
    EXPECT_EQ(Name(january15), "Friday, January 15, 2027");
    EXPECT_EQ(Table()->focusChild(), january15);
    const AccessibleUpdate& focus = told.Updates().back();
    EXPECT_EQ(focus.type, QAccessible::Focus);
    EXPECT_EQ(focus.name, "Friday, January 15, 2027");
    ASSERT_EQ(QAccessible::accessibleInterface(december15Id), december15);
    EXPECT_EQ(Name(december15), "Tuesday, December 15, 2026");
    EXPECT_FALSE(december15->state().selected);
    EXPECT_EQ(december15->parent(), Table());
    EXPECT_EQ(Table()->indexOfChild(december15), -1);
    // The headers stay, renamed.
    EXPECT_EQ(Table()->child(0), header);
    EXPECT_EQ(Name(header), "Friday");

    // The same month again keeps its cells.
    QAccessibleInterface* january20 = Cell(2, 5);
    grid_->SetDate(2027, 1, 20);
    EXPECT_EQ(Cell(2, 5), january20);
    EXPECT_EQ(Cell(2, 0), january15);

    grid_->SetDate(2027, 2, 15);
    EXPECT_EQ(Name(Cell(2, 0)), "Monday, February 15, 2027");
    EXPECT_EQ(QAccessible::accessibleInterface(december15Id), nullptr);
}

}  // namespace
