/*
 * Presents the month grid to assistive tools as a table object with 42 children, 7 headers
 * followed by 35 day cells. The factory makes the table; the table makes its children on request
 * and keeps them in a cache until their place shows another date. A cell remembers the date it was
 * made for and asks the grid for the rest. The grid gives its rectangles in its owner's
 * coordinates, so positions are converted on the way to and from the screen.
 */
#include "calendar/ui/controls/CalendarGridAccessible.h"

#include <QWidget>
#include <QWindow>

namespace {

constexpr int kHeaders = CCalendarGrid::kHeaderCellCount;

// A rectangle of the grid's owner on the screen.
QRect OnScreen(const CCalendarGrid& grid, const QRect& ownerRect)
{
    // Subtracting the grid's position turns owner coordinates into the grid's own, which
    // mapToGlobal() expects. With the grid at (10, 20), the owner's point (30, 50) is the grid's
    // (20, 30).
    return QRect(grid.mapToGlobal(ownerRect.topLeft() - grid.pos()), ownerRect.size());
}

}  // namespace

QAccessibleInterface* CalendarGridAccessibleFactory(const QString& className, QObject* object)
{
    // Null leaves other objects to other factories. The name and widget tests are what justify the
    // static_cast below.
    if (className != QLatin1String("CCalendarGrid") || !object || !object->isWidgetType()) {
        return nullptr;
    }
    return new CalendarGridAccessible(static_cast<CCalendarGrid*>(object));
}

// ---------------------------------------------------------------------------------------------
// The table

CalendarGridAccessible::CalendarGridAccessible(CCalendarGrid* grid)
    : QAccessibleWidget(grid, QAccessible::Table)
{
}

CCalendarGrid* CalendarGridAccessible::Grid() const
{
    return static_cast<CCalendarGrid*>(widget());
}

QString CalendarGridAccessible::text(QAccessible::Text type) const
{
    // A name set on the widget wins over the month.
    if (type == QAccessible::Name && Grid()->accessibleName().isEmpty()) {
        return Grid()->AccessibleMonthName();
    }
    return QAccessibleWidget::text(type);
}

int CalendarGridAccessible::childCount() const { return kChildCount; }

QAccessibleInterface* CalendarGridAccessible::child(int index) const
{
    // The first function tests whether a kept cell still stands for its place's date, the second
    // makes a replacement. Child 7 is the 1st of the month, so another month calls for a new
    // object there; headers pass the test in any month.
    return children_.Get(
        index,
        [](QAccessibleInterface* cell) {
            return static_cast<CalendarGridCellAccessible*>(cell)->ShowsItsDate();
        },
        [this, index] { return new CalendarGridCellAccessible(Grid(), index); });
}

int CalendarGridAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    return children_.IndexOf(child);
}

QAccessibleInterface* CalendarGridAccessible::childAt(int x, int y) const
{
    const CCalendarGrid& grid = *Grid();
    const QPoint ownerPoint = grid.mapFromGlobal(QPoint(x, y)) + grid.pos();
    for (int column = 0; column < kHeaders; ++column) {
        // Headers come first because HitTest() does not look at them.
        if (grid.HeaderCellRect(column).contains(ownerPoint)) return child(column);
    }
    const int cell = grid.HitTest(ownerPoint);
    // HitTest() counts from 1, hence the - 1: cell 1 is child 7. A miss is -1 and gives null.
    return cell > 0 ? child(kHeaders + cell - 1) : nullptr;
}

QAccessibleInterface* CalendarGridAccessible::focusChild() const
{
    // Day 15 is index 14 and child 21. Before a date is set the day is 0, the index -1, and no
    // child is returned.
    const int index = Grid()->SelectedDay() - 1;
    if (!Grid()->hasFocus() || index < 0 || index >= CCalendarGrid::kDayCellCount) return nullptr;
    return child(kHeaders + index);
}

// ---------------------------------------------------------------------------------------------
// A header or a day cell

CalendarGridCellAccessible::CalendarGridCellAccessible(CCalendarGrid* grid, int childIndex)
    : grid_(grid),
      child_(childIndex),
      date_(IsHeader() ? CalendarDateTime::Invalid() : grid->CellDate(DayIndex()))
{
}

// False once the grid is destroyed, as grid_ then reads null, or once the place has moved on to
// another date. Tools may hold a cell that long.
bool CalendarGridCellAccessible::ShowsItsDate() const
{
    return grid_ && (IsHeader() || grid_->CellDate(DayIndex()) == date_);
}

QWindow* CalendarGridCellAccessible::window() const
{
    return grid_ ? grid_->window()->windowHandle() : nullptr;
}

QAccessibleInterface* CalendarGridCellAccessible::parent() const
{
    return grid_ ? QAccessible::queryAccessibleInterface(grid_.data()) : nullptr;
}

QString CalendarGridCellAccessible::text(QAccessible::Text type) const
{
    if (!grid_) return QString();
    if (type == QAccessible::Name) {
        // The name comes from the remembered date, so an outdated cell keeps its own name. The
        // description is looked up by place and would belong to another date, hence the test
        // below.
        return IsHeader() ? grid_->HeaderName(child_) : CCalendarGrid::DateName(date_);
    }
    if (type == QAccessible::Description && ShowsItsDate() && !IsHeader()) {
        return grid_->CellDescription(DayIndex());
    }
    return QString();
}

QRect CalendarGridCellAccessible::rect() const
{
    if (!grid_) return QRect();
    return OnScreen(*grid_, IsHeader() ? grid_->HeaderCellRect(child_)
                                       : grid_->DayCellRect(DayIndex()));
}

QAccessible::Role CalendarGridCellAccessible::role() const
{
    return IsHeader() ? QAccessible::ColumnHeader : QAccessible::Cell;
}

QAccessible::State CalendarGridCellAccessible::state() const
{
    QAccessible::State result;
    if (!grid_) {
        result.invalid = true;
        return result;
    }
    result.invisible = !grid_->isVisible();
    if (IsHeader()) return result;
    result.selectable = true;
    result.focusable = true;
    // An outdated cell shares its index with the cell that replaced it; the date test keeps both
    // from claiming the selection.
    result.selected = ShowsItsDate() && grid_->SelectedDay() - 1 == DayIndex();
    result.focused = result.selected && grid_->hasFocus();
    return result;
}
