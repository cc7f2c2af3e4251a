#pragma once

// One month as a row of 7 weekday header cells above 5 rows of 7 day cells. The top-left day cell
// is always the 1st; the header row turns so that each column names the weekday of its days; the
// cells after the last day show the next month's first days in grey.
//
// The grid is a transparent child of its owner window that covers the cells, so the owner's
// background (and anything the owner paints into the cells) shows around the text. It reports
// clicks and the dates the keys ask for, and leaves navigation to its owner. It takes the focus
// (Tab or a click) and draws it as a dotted frame inside the selected cell. Assistive tools see
// it as a table of dated cells under weekday column headers (CalendarGridAccessible).

#include <QAccessible>
#include <QFont>
#include <QRect>
#include <QString>
#include <QWidget>
#include <array>
#include <functional>
#include <vector>

#include "platform/base/CalendarDateTime.h"
#include "shared/controls/EdgeDrawing.h"

struct DialogLayout;

class CCalendarGrid : public QWidget {
    Q_OBJECT

public:
    enum class Mode { FullSize, Compact };
    static constexpr int kHeaderCellCount = 7;
    static constexpr int kDayCellCount = 35;

    CCalendarGrid(Mode mode, QWidget* owner);

    // The cells' rectangles in the owner's coordinates: 7 header cells left to right, 35 day
    // cells in reading order. In compact mode the day cells from the third row on move up by one
    // pixel.
    void AttachCells(const std::vector<QRect>& headerCells, const std::vector<QRect>& dayCells);
    // The same from the owner's dialog layout (control ids first .. first + 6 and + 34).
    void AttachCells(const DialogLayout& layout, int firstHeaderId, int firstDayId);

    // The month of `date` with its day selected (the date is one of the owner's days).
    void SetDate(const CalendarDateTime& date);
    void SetDate(int year, int month, int day);  // month 1..12
    int Year() const { return year_; }
    int Month() const { return month_; }
    int SelectedDay() const { return selectedDay_; }

    // Moves the highlight to cell newIndex (0-based); oldIndex -1 for none.
    void MoveSelection(int newIndex, int oldIndex);
    // index 0..34: that cell with its frame; below 0: the whole day area.
    void InvalidateCell(int index);
    // The cells whose numbers differ between months (the last row) and the selected day's cell.
    void InvalidateForNewMonth(int day);
    // 1..35 for the first day cell containing `ownerPoint`, else -1. Headers are not tested.
    int HitTest(const QPoint& ownerPoint) const;

    int MonthLength() const { return monthLength_; }
    int FirstWeekday() const { return firstWeekday_; }  // 1 Sunday .. 7 Saturday
    QRect DayCellRect(int index) const;                  // owner coordinates
    QRect HeaderCellRect(int column) const;
    // The weekday name that header cell `column` shows for the month set last.
    QString HeaderText(int column) const;
    static QString DayCellText(int index, int monthLength);

    // What assistive tools read. The date of day cell `index` (0..34): a day of the month set
    // last or, in the grey cells, of the month after it.
    CalendarDateTime CellDate(int index) const;
    // "Tuesday, December 15, 2026"; English whatever the locale, as the month field is.
    QString CellName(int index) const;
    static QString DateName(const CalendarDateTime& date);
    // "Next month" for a grey cell, then what the owner tells of the date (see
    // SetCellDescription), separated by a comma.
    QString CellDescription(int index) const;
    // The full weekday name of header column `column`, "Tuesday".
    QString HeaderName(int column) const;
    // The month and year shown, "December 2026": the table's name.
    QString AccessibleMonthName() const;
    // The owner's words for a date, such as the picture allocated to it; empty for nothing.
    void SetCellDescription(std::function<QString(const CalendarDateTime& date)> describe);
    // The owner's words for some cells changed: assistive tools read them again.
    void CellDescriptionsChanged();

signals:
    // A day of the month, 1..month length.
    void dayClicked(int day, Qt::KeyboardModifiers modifiers);
    // A grey cell showing the next month's days: the cell's number, month length + 1 .. 35.
    void nextMonthCellClicked(int cellNumber, Qt::KeyboardModifiers modifiers);
    // A key asks for another date (month 1..12), possibly in another month or past the years
    // the owner shows: Left and Right a day, Up and Down a week, Home and End the first and last
    // day of the month, Page Up and Page Down a month and with Shift a year, the day kept (the
    // last day of a shorter month). The owner applies it as it applies a click, or refuses it.
    void dateRequested(int year, int month, int day);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QRect Local(const QRect& ownerRect) const;
    void ReportClick(const QPoint& ownerPoint, Qt::KeyboardModifiers modifiers);
    void PaintHeaders(QPainter& painter);
    void PaintDay(QPainter& painter, int index);
    void PaintFrames(QPainter& painter);
    void PaintFocusFrame(QPainter& painter, const QRect& cell);
    // Assistive tools: `type` for the table (cell -1) or for day cell `cell`.
    void Announce(QAccessible::Event type, int cell = -1);
    void AnnounceSelection(int oldIndex, int newIndex);
    void AnnounceNewMonth();
    void AnnounceFocusedCell();

    Mode mode_;
    // Full size reports a click on release of the button, compact on the press.
    const bool clickOnPress_;
    QFont headerFont_;
    QFont dayFont_;
    std::array<QRect, kHeaderCellCount> headerCells_{};
    std::array<QRect, kDayCellCount> dayCells_{};
    // The cells' frames and the selection's edge inside a cell, drawn as one set of lines.
    EdgeLattice lines_;
    int year_ = 1900;
    int month_ = 1;
    int selectedDay_ = 0;
    int firstWeekday_ = 2;
    int monthLength_ = 31;
    std::function<QString(const CalendarDateTime&)> describe_;
};
