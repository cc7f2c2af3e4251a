#pragma once

// The texts the main window shows for its date: the window title and the month field.

#include <QString>

class CalendarDateTime;

// " %s %d, %s": the month's full name from the C library locale, the day, the four-digit year,
// for example " March 5, 2000" with its leading blank.
QString WindowTitleForDate(const CalendarDateTime& date);

// The month field's name from a fixed English table, whatever the locale: 0 = "January".
QString EnglishMonthName(int monthIndex);
