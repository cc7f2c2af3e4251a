#include "calendar/ui/controls/CCalendarGrid.h"

#include <QDate>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QStringList>
#include <algorithm>

#include "calendar/ui/controls/CalendarGridAccessible.h"
#include "platform/ui/AccessibleUpdate.h"
#include "platform/ui/DialogUnits.h"
#include "resources/layouts/DialogLayout.h"
#include "shared/controls/EdgeDrawing.h"

namespace {

constexpr const char* kWeekdayNames[7] = {"Sat", "Sun", "Mon", "Tue", "Wed", "Thu", "Fri"};

const QColor kHeaderFill(190, 190, 190);
const QColor kCompactHeaderFill(180, 180, 180);
const QColor kSelectedFill(150, 150, 150);
const QColor kNextMonthText(100, 100, 100);

// A font whose cell (ascent plus descent) is `cellHeight` pixels, as the fonts were requested.
QFont FontWithCellHeight(const QString& family, int cellHeight)
{
    QFont font(family);
    font.setPixelSize(cellHeight);
    const int measured = QFontMetrics(font).height();
    if (measured > cellHeight) font.setPixelSize(std::max(1, cellHeight * cellHeight / measured));
    return font;
}

// Text with its top-left corner at `topLeft`.
void DrawTextAt(QPainter& painter, const QPoint& topLeft, const QString& text)
{
    painter.drawText(topLeft + QPoint(0, painter.fontMetrics().ascent()), text);
}

int DaysInMonth(int year, int month) { return CalendarDateTime::DaysInMonth(year, month); }

// The names assistive tools read are English, as the month field is, whatever the locale.
QString EnglishDate(const QDate& date, const QString& format)
{
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(date, format);
}

// The sunken edge of the selected day in a full size cell, inside the cell's frame.
QRect SelectionRect(const QRect& cell) { return cell.adjusted(2, 2, -2, -2); }

// The accessible child of day cell `index`: the header cells come first.
int DayChild(int index) { return CCalendarGrid::kHeaderCellCount + index; }

}  // namespace

CCalendarGrid::CCalendarGrid(Mode mode, QWidget* owner)
    : QWidget(owner),
      mode_(mode),
      clickOnPress_(mode == Mode::Compact),
      headerFont_(FontWithCellHeight(QStringLiteral("Arial"), mode == Mode::Compact ? 14 : 16)),
      dayFont_(mode == Mode::Compact ? FontWithCellHeight(QStringLiteral("Sans Serif"), 8)
                                     : FontWithCellHeight(QStringLiteral("Arial"), 14))
{
    // 1 January 1900 until the owner sets its date (the members' defaults).
    selectedDay_ = 1;
    setFocusPolicy(Qt::StrongFocus);
    QAccessible::installFactory(CalendarGridAccessibleFactory);
}

void CCalendarGrid::AttachCells(const std::vector<QRect>& headerCells,
                                const std::vector<QRect>& dayCells)
{
    QRect bounds;
    for (int i = 0; i < kHeaderCellCount; ++i) {
        headerCells_[i] = i < static_cast<int>(headerCells.size()) ? headerCells[i] : QRect();
        bounds |= headerCells_[i];
    }
    for (int i = 0; i < kDayCellCount; ++i) {
        QRect cell = i < static_cast<int>(dayCells.size()) ? dayCells[i] : QRect();
        if (mode_ == Mode::Compact && i >= 14) cell.translate(0, -1);
        dayCells_[i] = cell;
        bounds |= cell;
    }
    lines_ = EdgeLattice();
    lines_.Add({headerCells_.begin(), headerCells_.end()}, 2);
    lines_.Add({dayCells_.begin(), dayCells_.end()}, 2);
    if (mode_ == Mode::FullSize) {
        std::vector<QRect> selections;
        for (const QRect& cell : dayCells_) selections.push_back(SelectionRect(cell));
        lines_.Add(selections, 2);
    }
    setGeometry(bounds);
    update();
}

void CCalendarGrid::AttachCells(const DialogLayout& layout, int firstHeaderId, int firstDayId)
{
    auto rectOf = [&layout](int id) {
        const DialogControl* control = layout.Find(id);
        return control ? DluRect(control->x, control->y, control->width, control->height)
                       : QRect();
    };
    std::vector<QRect> headers;
    std::vector<QRect> days;
    for (int i = 0; i < kHeaderCellCount; ++i) headers.push_back(rectOf(firstHeaderId + i));
    for (int i = 0; i < kDayCellCount; ++i) days.push_back(rectOf(firstDayId + i));
    AttachCells(headers, days);
}

void CCalendarGrid::SetDate(const CalendarDateTime& date)
{
    if (date.IsValid()) SetDate(date.Year(), date.Month(), date.Day());
}

void CCalendarGrid::SetDate(int year, int month, int day)
{
    const CalendarDateTime first = CalendarDateTime::FromParts(year, month, 1);
    if (!first.IsValid()) return;
    const bool newMonth = year != year_ || month != month_;
    const int oldDay = selectedDay_;
    year_ = year;
    month_ = month;
    firstWeekday_ = first.DayOfWeek();
    monthLength_ = DaysInMonth(year, month);
    selectedDay_ = day;
    if (newMonth) {
        update();
        AnnounceNewMonth();
        AnnounceSelection(oldDay == day ? -1 : oldDay - 1, day - 1);
    } else if (oldDay != day) {
        InvalidateCell(oldDay - 1);
        InvalidateCell(day - 1);
        AnnounceSelection(oldDay - 1, day - 1);
    }
}

void CCalendarGrid::MoveSelection(int newIndex, int oldIndex)
{
    selectedDay_ = newIndex + 1;
    if (oldIndex >= 0) InvalidateCell(oldIndex);
    if (newIndex >= 0) InvalidateCell(newIndex);
    AnnounceSelection(oldIndex, newIndex);
}

QRect CCalendarGrid::Local(const QRect& ownerRect) const { return ownerRect.translated(-pos()); }

void CCalendarGrid::InvalidateCell(int index)
{
    if (index >= kDayCellCount) return;
    if (index < 0) {
        update(Local(QRect(dayCells_[0].topLeft(), dayCells_[kDayCellCount - 1].bottomRight())));
        return;
    }
    // With its frame: at a fractional scale the selection's edge lies partly in the device pixels
    // of the frame's window pixels.
    update(Local(dayCells_[index]));
}

void CCalendarGrid::InvalidateForNewMonth(int day)
{
    for (int index = 28; index < kDayCellCount; ++index) InvalidateCell(index);
    if (day >= 1 && day <= 28) InvalidateCell(day - 1);
}

int CCalendarGrid::HitTest(const QPoint& ownerPoint) const
{
    for (int index = 0; index < kDayCellCount; ++index) {
        if (dayCells_[index].contains(ownerPoint)) return index + 1;
    }
    return -1;
}

QRect CCalendarGrid::DayCellRect(int index) const
{
    return index >= 0 && index < kDayCellCount ? dayCells_[index] : QRect();
}

QRect CCalendarGrid::HeaderCellRect(int column) const
{
    return column >= 0 && column < kHeaderCellCount ? headerCells_[column] : QRect();
}

QString CCalendarGrid::HeaderText(int column) const
{
    // Weekday 7 (Saturday) is name 0; each column takes the next name.
    return QString::fromLatin1(kWeekdayNames[(firstWeekday_ + column) % 7]);
}

QString CCalendarGrid::DayCellText(int index, int monthLength)
{
    const int number = index < monthLength ? index + 1 : index - monthLength + 1;
    return QString::number(number) + u' ';
}

CalendarDateTime CCalendarGrid::CellDate(int index) const
{
    if (index < 0 || index >= kDayCellCount) return CalendarDateTime::Invalid();
    if (index < monthLength_) return CalendarDateTime::FromParts(year_, month_, index + 1);
    const bool december = month_ == 12;
    return CalendarDateTime::FromParts(december ? year_ + 1 : year_, december ? 1 : month_ + 1,
                                       index - monthLength_ + 1);
}

QString CCalendarGrid::CellName(int index) const { return DateName(CellDate(index)); }

QString CCalendarGrid::DateName(const CalendarDateTime& date)
{
    if (!date.IsValid()) return QString();
    return EnglishDate(QDate(date.Year(), date.Month(), date.Day()),
                       QStringLiteral("dddd, MMMM d, yyyy"));
}

QString CCalendarGrid::CellDescription(int index) const
{
    const CalendarDateTime date = CellDate(index);
    if (!date.IsValid()) return QString();
    QStringList parts;
    if (index >= monthLength_) parts << tr("Next month");
    if (describe_) {
        if (const QString owners = describe_(date); !owners.isEmpty()) parts << owners;
    }
    return parts.join(QStringLiteral(", "));
}

QString CCalendarGrid::HeaderName(int column) const
{
    // The column's days fall on one weekday; its first one is day column + 1.
    if (column < 0 || column >= kHeaderCellCount) return QString();
    return EnglishDate(QDate(year_, month_, column + 1), QStringLiteral("dddd"));
}

QString CCalendarGrid::AccessibleMonthName() const
{
    return EnglishDate(QDate(year_, month_, 1), QStringLiteral("MMMM yyyy"));
}

void CCalendarGrid::SetCellDescription(std::function<QString(const CalendarDateTime&)> describe)
{
    describe_ = std::move(describe);
}

void CCalendarGrid::CellDescriptionsChanged()
{
    for (int index = 0; index < kDayCellCount; ++index) {
        Announce(QAccessible::DescriptionChanged, DayChild(index));
    }
}

void CCalendarGrid::Announce(QAccessible::Event type, int child)
{
    QAccessibleEvent event(this, type);
    event.setChild(child);
    UpdateAccessibility(event);
}

// The table has another month and the headers other weekdays. The day cells are other objects
// now (CalendarGridAccessible), each with its date.
void CCalendarGrid::AnnounceNewMonth()
{
    Announce(QAccessible::NameChanged);
    for (int column = 0; column < kHeaderCellCount; ++column) {
        Announce(QAccessible::NameChanged, column);
    }
}

// The focus moves with the selection while the grid has it, so that a screen reader reads the
// new date.
void CCalendarGrid::AnnounceSelection(int oldIndex, int newIndex)
{
    if (oldIndex >= 0 && oldIndex < kDayCellCount && oldIndex != newIndex) {
        Announce(QAccessible::SelectionRemove, DayChild(oldIndex));
    }
    if (newIndex < 0 || newIndex >= kDayCellCount) return;
    Announce(QAccessible::Selection, DayChild(newIndex));
    if (hasFocus()) Announce(QAccessible::Focus, DayChild(newIndex));
}

void CCalendarGrid::AnnounceFocusedCell()
{
    const int index = selectedDay_ - 1;
    if (hasFocus() && index >= 0 && index < kDayCellCount) {
        Announce(QAccessible::Focus, DayChild(index));
    }
}

void CCalendarGrid::keyPressEvent(QKeyEvent* event)
{
    const QDate selected(year_, month_, std::clamp(selectedDay_, 1, monthLength_));
    const Qt::KeyboardModifiers held = event->modifiers() & ~Qt::KeypadModifier;
    QDate wanted;
    if (held == Qt::NoModifier) {
        switch (event->key()) {
        case Qt::Key_Left: wanted = selected.addDays(-1); break;
        case Qt::Key_Right: wanted = selected.addDays(1); break;
        case Qt::Key_Up: wanted = selected.addDays(-7); break;
        case Qt::Key_Down: wanted = selected.addDays(7); break;
        case Qt::Key_Home: wanted = QDate(year_, month_, 1); break;
        case Qt::Key_End: wanted = QDate(year_, month_, monthLength_); break;
        // QDate keeps the day, or takes the last day of a shorter month.
        case Qt::Key_PageUp: wanted = selected.addMonths(-1); break;
        case Qt::Key_PageDown: wanted = selected.addMonths(1); break;
        default: break;
        }
    } else if (held == Qt::ShiftModifier) {
        if (event->key() == Qt::Key_PageUp) wanted = selected.addYears(-1);
        if (event->key() == Qt::Key_PageDown) wanted = selected.addYears(1);
    }
    // Enter, Escape, Space and every other key go on to the owner window.
    if (!wanted.isValid()) return QWidget::keyPressEvent(event);
    event->accept();
    emit dateRequested(wanted.year(), wanted.month(), wanted.day());
}

void CCalendarGrid::focusInEvent(QFocusEvent*)
{
    InvalidateCell(selectedDay_ - 1);
    // Qt tells assistive tools of the grid's own focus once this handler is done; the selected
    // cell's focus follows it, so that the date is what they read last.
    QMetaObject::invokeMethod(this, &CCalendarGrid::AnnounceFocusedCell, Qt::QueuedConnection);
}

void CCalendarGrid::focusOutEvent(QFocusEvent*) { InvalidateCell(selectedDay_ - 1); }

void CCalendarGrid::mousePressEvent(QMouseEvent* event)
{
    const QPoint ownerPoint = event->position().toPoint() + pos();
    const bool onHeader = std::any_of(headerCells_.begin(), headerCells_.end(),
                                      [&](const QRect& cell) { return cell.contains(ownerPoint); });
    if (event->button() != Qt::LeftButton || (HitTest(ownerPoint) < 0 && !onHeader)) {
        // Between the cells the owner gets the click, as if the grid were not there.
        event->ignore();
        return;
    }
    event->accept();
    if (clickOnPress_ && !onHeader) ReportClick(ownerPoint, event->modifiers());
}

void CCalendarGrid::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (clickOnPress_ || event->button() != Qt::LeftButton) return;
    ReportClick(event->position().toPoint() + pos(), event->modifiers());
}

void CCalendarGrid::ReportClick(const QPoint& ownerPoint, Qt::KeyboardModifiers modifiers)
{
    const int cell = HitTest(ownerPoint);
    if (cell < 1) return;
    if (cell > monthLength_) {
        emit nextMonthCellClicked(cell, modifiers);
    } else {
        emit dayClicked(cell, modifiers);
    }
}

void CCalendarGrid::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.translate(-pos());
    PaintFrames(painter);
    PaintHeaders(painter);
    painter.setFont(dayFont_);
    for (int index = 0; index < kDayCellCount; ++index) PaintDay(painter, index);
}

void CCalendarGrid::PaintFrames(QPainter& painter)
{
    for (const QRect& cell : dayCells_) {
        DrawEdge(painter, cell, EdgeStyle::Etched, palette(), &lines_);
    }
}

void CCalendarGrid::PaintHeaders(QPainter& painter)
{
    painter.setFont(headerFont_);
    const QFontMetrics metrics(headerFont_);
    // All header cells have the size of the first; x is the centre of the text.
    const QRect inside = QRect(QPoint(0, 0), headerCells_[0].size()).adjusted(2, 2, -2, -2);
    const int centreX = (inside.left() + inside.width()) / 2 + (mode_ == Mode::Compact ? 1 : 0);
    const bool compact = mode_ == Mode::Compact;
    for (int column = 0; column < kHeaderCellCount; ++column) {
        const QPoint origin = headerCells_[column].topLeft();
        const QString name = HeaderText(column);
        const bool weekend = name == QLatin1String("Sat") || name == QLatin1String("Sun");
        // Filled with its frame, so that the fill meets the frame's lines at every scale.
        DrawFilledEdge(painter, headerCells_[column], EdgeStyle::Etched, palette(),
                       compact ? kCompactHeaderFill : kHeaderFill, &lines_);
        painter.setPen(weekend ? Qt::white : Qt::black);
        DrawTextAt(painter, origin + QPoint(centreX - metrics.horizontalAdvance(name) / 2, 2),
                   name);
    }
}

void CCalendarGrid::PaintDay(QPainter& painter, int index)
{
    const QRect cell = dayCells_[index];
    const QString text = DayCellText(index, monthLength_);
    const bool nextMonth = index >= monthLength_;
    const bool selected = index == selectedDay_ - 1;
    if (mode_ == Mode::FullSize) {
        if (selected) {
            DrawFilledEdge(painter, SelectionRect(cell), EdgeStyle::Sunken, palette(),
                           kSelectedFill, &lines_);
        }
        painter.setPen(selected ? QColor(Qt::white) : nextMonth ? kNextMonthText : Qt::black);
        DrawTextAt(painter, cell.topLeft() + QPoint(6, 4), text);
    } else {
        const QPoint topLeft = cell.topLeft() + QPoint(2, 2);
        if (!nextMonth) {
            // The number sits in its own small box, as an opaque text background draws it.
            const QFontMetrics metrics(dayFont_);
            painter.fillRect(
                QRect(topLeft, QSize(metrics.horizontalAdvance(text), metrics.height())),
                selected ? Qt::black : Qt::white);
        }
        painter.setPen(selected ? Qt::white : Qt::black);
        DrawTextAt(painter, topLeft, text);
    }
    if (selected && hasFocus()) PaintFocusFrame(painter, cell);
}

// Dots of one device pixel, black between white, just inside the selection's sunken edge (full
// size) or the cell's frame (compact): they show on the selection's grey, on the black number box
// and on any thumbnail.
void CCalendarGrid::PaintFocusFrame(QPainter& painter, const QRect& cell)
{
    const int inset = mode_ == Mode::FullSize ? 4 : 2;
    painter.save();
    QPen dots(Qt::black, 1, Qt::DotLine);
    dots.setCosmetic(true);
    painter.setPen(dots);
    painter.setBrush(Qt::NoBrush);
    painter.setBackgroundMode(Qt::OpaqueMode);
    painter.setBackground(Qt::white);
    painter.drawRect(cell.adjusted(inset, inset, -inset - 1, -inset - 1));
    painter.restore();
}
