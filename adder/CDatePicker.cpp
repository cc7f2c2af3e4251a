#include "adder/CDatePicker.h"

#include <QCalendarWidget>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QTableView>

namespace {

// The locale's short date with the year in full, so no date is read into the wrong century.
QString ShortDateWithFullYear()
{
    QString format = QLocale().dateFormat(QLocale::ShortFormat);
    if (!format.contains(QLatin1String("yyyy"))) {
        format.replace(QRegularExpression(QStringLiteral("y+")), QStringLiteral("yyyy"));
    }
    return format;
}

// QLineEdit keeps this much room beside its text (a margin either side and the cursor).
constexpr int kTextRoom = 5;
constexpr int kSmallestPixelSize = 7;

// The widest text of the format: every month, on a two-digit day.
int WidestDate(const QFontMetrics& metrics, const QString& format)
{
    int widest = 0;
    for (int month = 1; month <= 12; ++month) {
        const QString text = QLocale().toString(QDate(2028, month, 28), format);
        widest = std::max(widest, metrics.horizontalAdvance(text));
    }
    return widest;
}

}  // namespace

CDatePicker::CDatePicker(QWidget* parent) : QDateTimeEdit(parent)
{
    setDisplayFormat(ShortDateWithFullYear());
    setCalendarPopup(true);
    // A still name carries no date before 1970; the day after leaves room for any time zone.
    setMinimumDate(QDate(1970, 1, 2));
    // A typed date counts once it is complete: the period rules must not turn the "3" of a 30th
    // into the 3rd while the user is still typing.
    setKeyboardTracking(false);
    lineEdit()->installEventFilter(this);
    calendarWidget()->window()->installEventFilter(this);
    KeepDropDownSilentWhileHidden(true);
}

std::int64_t CDatePicker::Seconds() const { return dateTime().toSecsSinceEpoch(); }

void CDatePicker::SetSeconds(std::int64_t seconds)
{
    setDateTime(QDateTime::fromSecsSinceEpoch(seconds));
}

bool CDatePicker::event(QEvent* event)
{
    // The date editor would spend Tab on its own sections, three stops per picker.
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool plain = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        if (plain && (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)) {
            const bool forward =
                key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
            QWidget::focusNextPrevChild(forward);
            return true;
        }
    }
    return QDateTimeEdit::event(event);
}

void CDatePicker::resizeEvent(QResizeEvent* event)
{
    QDateTimeEdit::resizeEvent(event);
    FitFontToField();
}

// A picker as narrow as its template holds a month name under the drop-down button in some
// locales; the font steps down until the widest date shows whole.
void CDatePicker::FitFontToField()
{
    QFont font = parentWidget() != nullptr ? parentWidget()->font() : this->font();
    if (font.pixelSize() < 0) font.setPixelSize(QFontInfo(font).pixelSize());
    const int room = lineEdit()->width() - kTextRoom;
    while (font.pixelSize() > kSmallestPixelSize &&
           WidestDate(QFontMetrics(font), displayFormat()) > room) {
        font.setPixelSize(font.pixelSize() - 1);
    }
    setFont(font);
}

// A click selects the day, month or year under the pointer, so digits typed next replace it;
// with only a cursor placed, the editor refuses them as a day 215 or a year 20262.
bool CDatePicker::eventFilter(QObject* watched, QEvent* event)
{
    const bool result = QDateTimeEdit::eventFilter(watched, event);
    if (watched == calendarWidget()->window() && event->type() == QEvent::Show) {
        KeepDropDownSilentWhileHidden(false);
        AlignDropDownRight(*calendarWidget()->window());
    }
    if (watched == calendarWidget()->window() && event->type() == QEvent::Hide) {
        KeepDropDownSilentWhileHidden(true);
    }
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
        !lineEdit()->hasSelectedText()) {
        setSelectedSection(currentSection());
    }
    return result;
}

// The calendar drops down under the picker with their right edges in line, so it stays over the
// window rather than hanging past its right side.
void CDatePicker::AlignDropDownRight(QWidget& dropDown) const
{
    const int right = mapToGlobal(QPoint(width(), 0)).x();
    dropDown.move(right - dropDown.width(), dropDown.y());
}

// The editor moves its calendar to every date it shows. Qt's table view tells assistive tools of
// each move of its current cell as a focus change, even in a window that is not shown, and a
// screen reader then reads the hidden calendar instead of the picker's new date. While hidden,
// the calendar's cell moves stay within its selection model; the view reads them from there when
// it is shown.
void CDatePicker::KeepDropDownSilentWhileHidden(bool hidden) const
{
    for (auto* view : calendarWidget()->findChildren<QTableView*>()) {
        if (QItemSelectionModel* cells = view->selectionModel()) cells->blockSignals(hidden);
    }
}
