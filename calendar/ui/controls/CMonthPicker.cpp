/*
 * Shows a popup on which a month and year are chosen, and tells its owner of the outcome once, on
 * closing. Mouse and keyboard handlers change chosen_, repaint what changed and announce the new
 * choice to assistive tools. start_ keeps the opening value, so that Escape can restore it and
 * closing can tell whether anything changed. The rectangles are computed once in the constructor
 * and shared by painting and hit testing. A picker must be given its month through Open() before
 * it is used, and it must not be touched after closing, as it deletes itself.
 */
#include "calendar/ui/controls/CMonthPicker.h"

#include <QKeyEvent>
#include <QPainter>

#include "calendar/ui/controls/MonthPickerAccessible.h"
#include "platform/ui/Accessibility.h"
#include "platform/ui/AccessibleUpdate.h"
#include "shared/controls/EdgeDrawing.h"

namespace {

// The size is in pixels, so the year keeps its height inside the fixed 200 by 100 popup whatever
// the screen's resolution; SmallFont() uses points, which scale with it.
QFont YearFont()
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(12);
    font.setBold(true);
    return font;
}

QFont SmallFont()
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSize(8);
    return font;
}

// QRect::right() and bottom() name the last pixel inside the rectangle; these two helpers give the
// edge just past it. A rectangle at 2 with width 196 has right() 197 but Right() 198.
int Right(const QRect& rect) { return rect.left() + rect.width(); }
int Bottom(const QRect& rect) { return rect.top() + rect.height(); }

// The name of the month in cell `cell` (0 = January).
QString CellMonthName(int cell) { return QString::fromLatin1(EnglishMonthName(cell + 1)); }

// Cells count from 0 and CalendarDateTime months from 1, so cell 11 asks for December. The 1st
// exists in every month, which makes it a usable day for the lookup.
YearMonth NearestShownMonth(int year, int cell)
{
    return ShownDate::Nearest(CalendarDateTime::FromParts(year, cell + 1, 1)).YearAndMonth();
}

}  // namespace

CMonthPicker::CMonthPicker(QWidget* owner)
    : QWidget(owner, Qt::Popup | Qt::FramelessWindowHint),
      yearFont_(YearFont()),
      arrowFont_(SmallFont())
{
    setAttribute(Qt::WA_DeleteOnClose);
    // paintEvent() fills the whole rectangle first, which this attribute requires: Qt no longer
    // clears the background.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, move events would arrive only while a button is held, and the arrow boxes
    // could not react to hovering.
    setMouseTracking(true);
    setFixedSize(kWidth, kHeight);
    // Reads rect(), so the fixed size has to be set before.
    ComputeLayout();
    InstallAccessibleReading<CMonthPicker, MonthPickerAccessible>();
    SetAccessibleTexts(this, tr("Choose a month"),
                       tr("The arrow keys move, Enter or Space take it, Escape goes back"));
}

// The focus follows the month chosen, so that a listener hears it (MonthPickerAccessible).
void CMonthPicker::AnnounceChoice()
{
    // Without the focus there is no focused month to report. The child number is the month's cell,
    // 0 for January.
    if (!hasFocus()) return;
    QAccessibleEvent event(this, QAccessible::Focus);
    event.setChild(Month());
    UpdateAccessibility(event);
}

void CMonthPicker::Open(const QPoint& screenTopLeft, YearMonth month)
{
    // Both start equal, so closing without a choice reports nothing.
    chosen_ = start_ = month;
    move(screenTopLeft);
    show();
    setFocus(Qt::PopupFocusReason);
    // Qt tells assistive tools of the popup's own focus once this is done; the month's follows.
    QMetaObject::invokeMethod(this, &CMonthPicker::AnnounceChoice, Qt::QueuedConnection);
}

void CMonthPicker::Open(const QPoint& screenTopLeft, int year, int month)
{
    Open(screenTopLeft, NearestShownMonth(year, month));
}

// The picker belongs to `owner` but is placed by the arrow. The returned pointer is good until the
// popup closes, since closing deletes it; a caller that keeps it longer needs a guarded pointer.
CMonthPicker* CMonthPicker::OpenBelow(QWidget* spinArrow, QWidget* owner, YearMonth month)
{
    auto* picker = new CMonthPicker(owner);
    picker->Open(spinArrow->mapToGlobal(QPoint(0, spinArrow->height())), month);
    return picker;
}

CMonthPicker* CMonthPicker::OpenBelow(QWidget* spinArrow, QWidget* owner, int year, int month)
{
    return OpenBelow(spinArrow, owner, NearestShownMonth(year, month));
}

// The frame takes 2 pixels a side, leaving 196 by 96 inside. A month cell is then 196 / 3 = 65
// wide and 96 / 5 = 19 high: the top fifth is for the year and its boxes, the other four for the
// rows of months. May (month 4) is in column 1, row 1, at x 2 + 65 = 67 and y 2 + 19 + 19 = 40.
void CMonthPicker::ComputeLayout()
{
    inner_ = rect().adjusted(2, 2, -2, -2);
    const int left = inner_.left();
    const int top = inner_.top();
    const int right = Right(inner_);
    const int bottom = Bottom(inner_);
    previousBox_ = RectFromEdges(left + 1, top + 1, left + 31, top + 17);
    nextBox_ = RectFromEdges(right - 31, top + 1, right - 1, top + 17);
    yearBox_ = RectFromEdges(Right(previousBox_) + 5, top, nextBox_.left() - 5, top + 20);
    const int cellWidth = inner_.width() / 3;
    const int cellHeight = inner_.height() / 5;
    for (int month = 0; month < 12; ++month) {
        monthRects_[month] = QRect(left + (month % 3) * cellWidth,
                                   top + cellHeight + (month / 3) * cellHeight, cellWidth,
                                   cellHeight);
    }
    // Runs to the inner edges, so it also takes in the pixels lost to the rounded division: three
    // cells cover 195 of 196.
    monthArea_ = RectFromEdges(left, top + cellHeight, right, bottom);
}

void CMonthPicker::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Button));
    DrawEdge(painter, rect(), EdgeStyle::Raised, palette());
    PaintYear(painter);
    // PaintYear() leaves its bold font on the painter. The font set here serves the arrow boxes
    // and the month names too, as PaintMonths() sets none.
    painter.setFont(arrowFont_);
    PaintArrowBox(painter, previousBox_, QStringLiteral("<<"), hoverPrevious_, pressedPrevious_);
    PaintArrowBox(painter, nextBox_, QStringLiteral(">>"), hoverNext_, pressedNext_);
    Draw3dRect(painter, QRect(4, Bottom(previousBox_) + 1, Right(inner_) - 4, 2),
               palette().color(QPalette::Dark), palette().color(QPalette::Light));
    PaintMonths(painter);
}

void CMonthPicker::PaintYear(QPainter& painter)
{
    painter.setFont(yearFont_);
    painter.setPen(palette().color(QPalette::ButtonText));
    painter.drawText(yearBox_, Qt::AlignCenter | Qt::TextSingleLine, QString::number(Year()));
}

void CMonthPicker::PaintArrowBox(QPainter& painter, const QRect& box, const QString& text,
                                 bool hover, bool pressed)
{
    if (hover) DrawEdge(painter, box, EdgeStyle::Raised, palette());
    painter.setPen(palette().color(QPalette::ButtonText));
    painter.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, text);
    if (pressed) {
        // The pressed look: the box's colours inverted.
        painter.save();
        // Difference with white turns a channel value v into 255 - v, text included, so it has to
        // come after the text. Restoring the painter keeps this mode from affecting the months
        // drawn later.
        painter.setCompositionMode(QPainter::CompositionMode_Difference);
        painter.fillRect(box, Qt::white);
        painter.restore();
    }
}

void CMonthPicker::PaintMonths(QPainter& painter)
{
    for (int cell = 0; cell < 12; ++cell) {
        const bool selected = cell == Month();
        // Filling unselected cells as well is what wipes the highlight from the month chosen
        // before.
        painter.fillRect(monthRects_[cell],
                         palette().color(selected ? QPalette::Highlight : QPalette::Button));
        painter.setPen(palette().color(selected ? QPalette::HighlightedText
                                                : QPalette::ButtonText));
        painter.drawText(monthRects_[cell], Qt::AlignCenter | Qt::TextSingleLine,
                         CellMonthName(cell));
    }
}

void CMonthPicker::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return;
    const QPoint point = event->position().toPoint();
    for (int cell = 0; cell < 12; ++cell) {
        if (monthRects_[cell].contains(point)) {
            // The old cell has to be marked before chosen_ changes, because Month() names the new
            // one afterwards.
            update(monthRects_[Month()]);
            update(monthRects_[cell]);
            // A month outside the shown range leaves the choice as it was.
            chosen_ = YearMonth::Of(Year(), cell + 1).value_or(chosen_);
            AnnounceChoice();
            return;
        }
    }
    pressedPrevious_ = previousBox_.contains(point);
    pressedNext_ = nextBox_.contains(point);
    if (pressedPrevious_) update(previousBox_);
    if (pressedNext_) update(nextBox_);
}

// The place of the release decides, not that of the press: pressing on March and letting go over
// May closes the popup with March, which the press had already chosen.
void CMonthPicker::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return;
    const QPoint point = event->position().toPoint();
    if (pressedPrevious_ || pressedNext_) {
        pressedPrevious_ = pressedNext_ = false;
        update(previousBox_);
        update(nextBox_);
    }
    if (previousBox_.contains(point)) {
        StepYear(-1);
    } else if (nextBox_.contains(point)) {
        StepYear(+1);
    } else if (monthArea_.contains(point)) {
        close();
    }
}

void CMonthPicker::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    const bool overPrevious = previousBox_.contains(point);
    const bool overNext = nextBox_.contains(point);
    // Compare before storing: a box is repainted when its hover state flips, not on each move.
    // update() merely schedules the paint, which then sees the new flags.
    if (overPrevious != hoverPrevious_) update(previousBox_);
    if (overNext != hoverNext_) update(nextBox_);
    hoverPrevious_ = overPrevious;
    hoverNext_ = overNext;
    QWidget::mouseMoveEvent(event);
}

// Arrow keys move through the months; a step past the first or last shown year changes nothing.
void CMonthPicker::StepMonth(int months)
{
    const std::optional<YearMonth> next = chosen_.MonthsLater(months);
    if (!next) return;
    chosen_ = *next;
    // A step can change the year as well as the highlighted cell, so the whole popup is repainted.
    update();
    AnnounceChoice();
}

// The arrow boxes stay at the first or last shown year.
void CMonthPicker::StepYear(int years)
{
    chosen_ = chosen_.YearsLater(years).value_or(chosen_);
    // The highlighted month stays in its cell, so the year's box is enough.
    update(yearBox_);
    AnnounceChoice();
}

void CMonthPicker::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space: close(); break;
    case Qt::Key_Escape:
        // Restoring first makes closeEvent() find no difference and emit nothing.
        chosen_ = start_;
        close();
        break;
    case Qt::Key_Left: StepMonth(-1); break;
    case Qt::Key_Right: StepMonth(1); break;
    // Three months are one row of the grid. From January, Up leads to October of the year before,
    // in the same column.
    case Qt::Key_Up: StepMonth(-3); break;
    case Qt::Key_Down: StepMonth(3); break;
    // Returning here skips the accept() below, so a key the picker does not use can travel on.
    default: QWidget::keyPressEvent(event); return;
    }
    event->accept();
}

void CMonthPicker::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    // The focus also leaves while the popup is being hidden, and the visibility test avoids
    // closing it again then. Another popup opening on top does not count as losing the focus.
    if (isVisible() && event->reason() != Qt::PopupFocusReason) close();
}

void CMonthPicker::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    // A widget can receive more than one close event; the flag keeps the report to one.
    if (reported_) return;
    reported_ = true;
    // The final month is what counts: going from March to May and back reports nothing. The
    // deletion comes after this event, so receivers can still read Chosen().
    if (chosen_ != start_) emit monthChanged(Year(), Month());
}
