#include "adder/CDatePicker.h"

#include <QKeyEvent>
#include <QLocale>
#include <QRegularExpression>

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

}  // namespace

CDatePicker::CDatePicker(QWidget* parent) : QDateTimeEdit(parent)
{
    setDisplayFormat(ShortDateWithFullYear());
    setCalendarPopup(true);
    // A still name carries no date before 1970; the day after leaves room for any time zone.
    setMinimumDate(QDate(1970, 1, 2));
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
