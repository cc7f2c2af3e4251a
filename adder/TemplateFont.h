#pragma once

// The font of the adder's templates: the desktop's general font at a size whose texts fit the
// controls that the templates size for an 8-point dialog font.

#include <QWidget>

inline void ApplyTemplateFont(QWidget& window)
{
    QFont font = window.font();
    font.setPixelSize(10);
    window.setFont(font);
}
