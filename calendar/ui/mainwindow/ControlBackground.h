#pragma once

// Lists and the read-only fields of the main window sit on a light grey, as on its artwork.

#include <QColor>
#include <QPalette>
#include <QWidget>

inline void UseControlBackground(QWidget* widget)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Base, QColor(233, 233, 233));
    widget->setPalette(palette);
}
