#pragma once

// A small popup for jumping to another month and year: the year between "<<" and ">>" boxes and
// the twelve months in 3 columns and 4 rows. It works on its own copy of the owner's year and
// month; when it closes with either changed it reports the new values through monthChanged(),
// and the owner refreshes (the main window shows the date, the Options window its month). It
// closes on a click on a month, Enter, Space, Esc (which restores the values it was opened with),
// a click outside it and the loss of the keyboard focus, and then deletes itself. It stays within
// the years the windows show (YearMonth), like their spin arrows. A listener hears each month
// and year chosen as the focused month (MonthPickerAccessible).

#include <QFont>
#include <QRect>
#include <QWidget>
#include <array>

#include "calendar/core/navigation/ShownDate.h"

class CMonthPicker : public QWidget {
    Q_OBJECT

public:
    static constexpr int kWidth = 200;
    static constexpr int kHeight = 100;

    // A popup of `owner`, not yet shown. It deletes itself when closed.
    explicit CMonthPicker(QWidget* owner);

    // Shows the popup with its top-left corner at `screenTopLeft`.
    void Open(const QPoint& screenTopLeft, YearMonth month);
    // Opens a picker of `owner` directly below `spinArrow` (its bottom-left corner).
    static CMonthPicker* OpenBelow(QWidget* spinArrow, QWidget* owner, YearMonth month);
    // The same with the month as the picker's cells count it, 0 (January) .. 11; a month
    // outside the shown years opens on the nearest one.
    void Open(const QPoint& screenTopLeft, int year, int month);
    static CMonthPicker* OpenBelow(QWidget* spinArrow, QWidget* owner, int year, int month);

    YearMonth Chosen() const { return chosen_; }
    int Year() const { return chosen_.Year(); }
    int Month() const { return chosen_.Month() - 1; }  // 0 = January

    // The areas of the last paint, in the popup's coordinates.
    QRect PreviousBox() const { return previousBox_; }
    QRect NextBox() const { return nextBox_; }
    QRect YearBox() const { return yearBox_; }
    QRect MonthRect(int month) const { return monthRects_.at(month); }

signals:
    // On closing, when the year or the month differs from the values the picker opened with;
    // month 0 (January) .. 11. Chosen() holds the same month.
    void monthChanged(int year, int month);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void ComputeLayout();
    void StepMonth(int months);
    void StepYear(int years);
    void AnnounceChoice();
    void PaintYear(QPainter& painter);
    void PaintArrowBox(QPainter& painter, const QRect& box, const QString& text, bool hover,
                       bool pressed);
    void PaintMonths(QPainter& painter);

    YearMonth chosen_;
    YearMonth start_;
    bool hoverPrevious_ = false;
    bool hoverNext_ = false;
    bool pressedPrevious_ = false;
    bool pressedNext_ = false;
    bool reported_ = false;
    QRect inner_;
    QRect previousBox_;
    QRect nextBox_;
    QRect yearBox_;
    QRect monthArea_;
    std::array<QRect, 12> monthRects_{};
    QFont yearFont_;
    QFont arrowFont_;
};
