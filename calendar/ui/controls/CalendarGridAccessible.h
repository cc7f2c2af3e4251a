#pragma once

// The month grid as assistive tools (a screen reader over AT-SPI) see it: a table of 5 rows of
// 7 day cells under 7 column headers. The table is named by its month ("December 2026"); each
// header by its weekday ("Tuesday"); each day cell by its full date ("Tuesday, December 15,
// 2026"), with "Next month" for the grey cells and the owner's words (the picture of the day in
// the Options window) as its description. The shown date's cell is selected, and focused while
// the grid has the focus.
//
// Children: the headers 0..6, then the day cells 7..41 in reading order. The cells have no
// QObject of their own: the table makes each once, registers it with Qt's accessibility cache
// and deletes it from there when the table goes (with its grid).

#include <QAccessibleWidget>
#include <QPointer>
#include <array>

#include "calendar/ui/controls/CCalendarGrid.h"

// Installed by every grid (Qt keeps one copy): the table for a CCalendarGrid.
QAccessibleInterface* CalendarGridAccessibleFactory(const QString& className, QObject* object);

class CalendarGridAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    static constexpr int kColumns = CCalendarGrid::kHeaderCellCount;
    static constexpr int kRows = CCalendarGrid::kDayCellCount / kColumns;
    static constexpr int kChildCount =
        CCalendarGrid::kHeaderCellCount + CCalendarGrid::kDayCellCount;

    explicit CalendarGridAccessible(CCalendarGrid* grid);
    ~CalendarGridAccessible() override;
    CalendarGridAccessible(const CalendarGridAccessible&) = delete;
    CalendarGridAccessible& operator=(const CalendarGridAccessible&) = delete;

    CCalendarGrid* Grid() const;

    // QAccessibleInterface
    void* interface_cast(QAccessible::InterfaceType type) override;
    QString text(QAccessible::Text type) const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;

    // QAccessibleTableInterface
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override;
    int selectedCellCount() const override;
    QList<QAccessibleInterface*> selectedCells() const override;
    QString columnDescription(int column) const override;
    QString rowDescription(int) const override { return QString(); }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override { return kColumns; }
    int rowCount() const override { return kRows; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    // A date is chosen a day at a time: rows and columns cannot be selected.
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

private:
    // The registered cells by child index; 0 until asked for.
    mutable std::array<QAccessible::Id, kChildCount> childIds_{};
};

// A header (child 0..6) or a day cell (child 7..41) of the grid's table.
class CalendarGridCellAccessible : public QAccessibleInterface,
                                   public QAccessibleTableCellInterface {
public:
    CalendarGridCellAccessible(CCalendarGrid* grid, int childIndex);

    bool IsHeader() const { return child_ < CCalendarGrid::kHeaderCellCount; }
    int DayIndex() const { return child_ - CCalendarGrid::kHeaderCellCount; }

    // QAccessibleInterface
    void* interface_cast(QAccessible::InterfaceType type) override;
    bool isValid() const override { return !grid_.isNull(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text type) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;

    // QAccessibleTableCellInterface (day cells only)
    bool isSelected() const override;
    QList<QAccessibleInterface*> columnHeaderCells() const override;
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override;
    int rowIndex() const override;
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

private:
    QPointer<CCalendarGrid> grid_;
    int child_;
};
