#include "adder/CDatePicker.h"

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
