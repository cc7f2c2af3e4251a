#pragma once

// A small popup for jumping to another month and year: the year between "<<" and ">>" boxes and
// the twelve months in 3 columns and 4 rows. It works on its own copy of the owner's year and
// month; when it closes with either changed it reports the new values through monthChanged(),
// and the owner refreshes (the main window shows the date, the Options window its month). It
// closes on a click on a month, Enter, Space, Esc (which restores the values it was opened with),
// a click outside it and the loss of the keyboard focus, and then deletes itself. It stays within
// the years the windows show (MonthStep.h), like their spin arrows. A listener hears the month
// and year chosen as the popup's name, each time they change.

#include <QFont>
#include <QRect>
#include <QWidget>
#include <array>

#include "calendar/ui/controls/MonthStep.h"

class CMonthPicker : public QWidget {
    Q_OBJECT

public:
    static constexpr int kWidth = 200;
    static constexpr int kHeight = 100;

    // A popup of `owner`, not yet shown. It deletes itself when closed.
    explicit CMonthPicker(QWidget* owner);

    // Shows the popup with its top-left corner at `screenTopLeft`; month 0 (January) .. 11.
    void Open(const QPoint& screenTopLeft, int year, int month);
    // Opens a picker of `owner` directly below `spinArrow` (its bottom-left corner).
    static CMonthPicker* OpenBelow(QWidget* spinArrow, QWidget* owner, int year, int month);

    int Year() const { return year_; }
    int Month() const { return month_; }

    // The areas of the last paint, in the popup's coordinates.
    QRect PreviousBox() const { return previousBox_; }
    QRect NextBox() const { return nextBox_; }
    QRect YearBox() const { return yearBox_; }
    QRect MonthRect(int month) const { return monthRects_.at(month); }
    QRect MonthArea() const { return monthArea_; }

    static QString MonthName(int month);

signals:
    // On closing, when the year or the month differs from the values the picker opened with.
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
    void NameChoice();
    void PaintYear(QPainter& painter);
    void PaintArrowBox(QPainter& painter, const QRect& box, const QString& text, bool hover,
                       bool pressed);
    void PaintMonths(QPainter& painter);

    int year_ = kFirstShownYear;
    int month_ = 0;
    int startYear_ = kFirstShownYear;
    int startMonth_ = 0;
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
