#pragma once

// The main window's title for its date.

#include <QString>

class CalendarDateTime;

// " %s %d, %s": the month's full name from the C library locale, the day, the four-digit year,
// for example " March 5, 2000" with its leading blank.
QString WindowTitleForDate(const CalendarDateTime& date);
