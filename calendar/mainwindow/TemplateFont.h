#pragma once

// The font of the calendar's templates: the desktop's general font at a size whose texts fit the
// controls that the templates size for an 8-point dialog font. The desktop's own size is larger,
// and cuts labels and widens the telephone book's columns past its list.

#include <QFont>

inline QFont CalendarTemplateFont(QFont general)
{
    general.setPixelSize(10);
    return general;
}
