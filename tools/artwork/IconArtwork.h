#pragma once

// The icons, each drawn afresh at every size so small sizes stay sharp: the calendar's window
// icon, its day icons (a calendar page with the day's number, readable in a tray) and the picture
// adder's window icon.

#include <QImage>

QImage DrawDayIcon(int size, int day);
QImage DrawCalendarWindowIcon(int size);
QImage DrawAdderWindowIcon(int size);
