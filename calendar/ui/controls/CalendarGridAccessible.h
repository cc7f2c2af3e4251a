#pragma once

// The month grid as assistive tools (a screen reader over AT-SPI) see it: a table named by its
// month ("December 2026") holding 7 column headers named by their weekdays ("Tuesday") and the 35
// day cells in reading order, each named by its full date ("Tuesday, December 15, 2026"), with
// "Next month" for the grey cells and the owner's words (the picture of the day) as its
// description. The shown date's cell is selected, and focused while the grid has the focus.
//
// It offers no table interface: a screen reader that finds one reads the whole week whenever the
// focused cell changes row, and the weekday header whenever it changes column, where a listener
// moving a day or a week wants the one date. And a day cell is one date: another month makes new
// cell objects, so that the focus moving to the same place in the new month is a focus on another
// object, which a screen reader speaks (it ignores a new name of the object it is on).
//
// Children: the headers 0..6, then the day cells 7..41. The cells have no QObject of their own:
// the table makes each when asked, and a new one when its place shows another date.

#include <QAccessibleWidget>
#include <QPointer>

#include "calendar/ui/controls/AccessibleChildCache.h"
#include "calendar/ui/controls/CCalendarGrid.h"

// Installed by every grid (Qt keeps one copy): the table for a CCalendarGrid.
QAccessibleInterface* CalendarGridAccessibleFactory(const QString& className, QObject* object);

class CalendarGridAccessible : public QAccessibleWidget {
public:
    static constexpr int kChildCount =
        CCalendarGrid::kHeaderCellCount + CCalendarGrid::kDayCellCount;

    explicit CalendarGridAccessible(CCalendarGrid* grid);

    CCalendarGrid* Grid() const;

    // QAccessibleInterface
    QString text(QAccessible::Text type) const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;

private:
    mutable AccessibleChildCache<kChildCount> children_;
};

// A header (child 0..6) or a day cell (child 7..41) of the grid's table. A day cell stands for
// the date its place showed when it was made.
class CalendarGridCellAccessible : public AccessibleLeaf {
public:
    CalendarGridCellAccessible(CCalendarGrid* grid, int childIndex);

    bool IsHeader() const { return child_ < CCalendarGrid::kHeaderCellCount; }
    int DayIndex() const { return child_ - CCalendarGrid::kHeaderCellCount; }
    // A header always; a day cell while its place shows its date.
    bool ShowsItsDate() const;

    // QAccessibleInterface
    bool isValid() const override { return !grid_.isNull(); }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QString text(QAccessible::Text type) const override;
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;

private:
    QPointer<CCalendarGrid> grid_;
    int child_;
    CalendarDateTime date_;  // day cells
};
