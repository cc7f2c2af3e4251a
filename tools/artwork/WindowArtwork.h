#pragma once

// The window pictures: backgrounds, caption and label bitmaps, the target switch and the logos.
// Every small bitmap is drawn over the piece of background it sits on, so edges blend in.
// Each is drawn at `scale` device pixels per window pixel (1 or 2): the same drawing, at twice
// the resolution for the 2x set.

#include <QImage>

namespace CalendarArt {

QImage MainBackground(int scale);         // bitmap 216
QImage SidePanelBackground(int scale);    // bitmap 222
QImage NotesCaption(bool panelShown, int scale);  // 217 (shown) and 218 (hidden)
QImage OptionsCaption(int scale);         // 219
QImage TodayCaption(int scale);           // 220
QImage TargetSwitch(bool phoneBookLit, int scale);  // 223 (upper lamp) and 224 (lower lamp)
QImage OptionsBackground(int scale);      // 226
QImage OptionsLabel(int controlId, const char* text, int width, int scale);  // 235..238
QImage Logo(int scale);          // 242

}  // namespace CalendarArt

namespace AdderArt {

QImage Background(int scale);  // bitmap 129
QImage Logo(int scale);        // bitmap 132

}  // namespace AdderArt
