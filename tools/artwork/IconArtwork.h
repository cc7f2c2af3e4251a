#pragma once

// The icons, each drawn afresh at every size so small sizes stay sharp: the calendar's window
// icon, its day icons (a calendar page with the day's number, readable in a tray) and the picture
// adder's window icon.

#include <QImage>
#include <QPainter>

QImage DrawDayIcon(int size, int day);
// `scale` > 1 draws the icon of `size` at that many device pixels per pixel (the picture is
// size * scale pixels wide), as the bitmaps that show a window icon need it.
QImage DrawCalendarWindowIcon(int size, int scale = 1);
QImage DrawAdderWindowIcon(int size, int scale = 1);

// The window icons drawn into the square (0, 0, size, size) of any painter: a picture, or the
// SVG writer for the scalable desktop icons.
void PaintCalendarWindowIcon(QPainter& painter, int size);
void PaintAdderWindowIcon(QPainter& painter, int size);
