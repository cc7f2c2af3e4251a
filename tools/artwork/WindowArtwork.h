#pragma once

// The window pictures: backgrounds, caption and label bitmaps, the target switch and the logos.
// Every small bitmap is drawn over the piece of background it sits on, so edges blend in.

#include <QImage>

namespace CalendarArt {

QImage MainBackground();         // bitmap 216
QImage SidePanelBackground();    // bitmap 222
QImage NotesCaption(bool panelShown);  // 217 (shown) and 218 (hidden)
QImage OptionsCaption();         // 219
QImage TodayCaption();           // 220
QImage TargetSwitch(bool phoneBookLit);  // 223 (upper lamp) and 224 (lower lamp)
QImage OptionsBackground();      // 226
QImage OptionsLabel(int controlId, const char* text, int width);  // 235..238
QImage Logo();                   // 242

}  // namespace CalendarArt

namespace AdderArt {

QImage Background();  // bitmap 129
QImage Logo();        // bitmap 132

}  // namespace AdderArt
