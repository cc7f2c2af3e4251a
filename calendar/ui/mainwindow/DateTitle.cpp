/*
 * Builds the window title from the C library's month name, or the English one when strftime
 * returns nothing.
 */
#include "calendar/ui/mainwindow/DateTitle.h"

#include <ctime>

#include "calendar/core/navigation/ShownDate.h"
#include "platform/base/CalendarDateTime.h"

namespace {

QString LocaleMonthName(int month)
{
    std::tm parts{};
    // tm_mon counts from 0: March, month 3, is stored as 2.
    parts.tm_mon = month - 1;
    char name[64] = {};
    if (std::strftime(name, sizeof name, "%B", &parts) == 0) {
        return QString::fromLatin1(EnglishMonthName(month));
    }
    return QString::fromLocal8Bit(name);
}

}  // namespace

QString WindowTitleForDate(const CalendarDateTime& date)
{
    return QStringLiteral(" %1 %2, %3")
        .arg(LocaleMonthName(date.Month()))
        .arg(date.Day())
        .arg(date.Year(), 4, 10, QLatin1Char('0'));
}
