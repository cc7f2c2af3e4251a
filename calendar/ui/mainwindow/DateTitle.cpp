#include "calendar/ui/mainwindow/DateTitle.h"

#include <array>
#include <ctime>

#include "platform/base/CalendarDateTime.h"

namespace {

constexpr std::array<const char*, 12> kEnglishMonths{
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};

QString LocaleMonthName(int month)
{
    std::tm parts{};
    parts.tm_mon = month - 1;
    char name[64] = {};
    if (std::strftime(name, sizeof name, "%B", &parts) == 0) return EnglishMonthName(month - 1);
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

QString EnglishMonthName(int monthIndex)
{
    if (monthIndex < 0 || monthIndex >= static_cast<int>(kEnglishMonths.size())) return {};
    return QString::fromLatin1(kEnglishMonths[static_cast<std::size_t>(monthIndex)]);
}
