#pragma once

// The one look shared by every picture the tool draws: a deep slate blue, warm off-white paper
// and a single burnt-orange accent; DejaVu Sans for all lettering.

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QRectF>
#include <QString>

namespace Art {

inline const QColor kSlateDeep{0x26, 0x33, 0x47};
inline const QColor kSlate{0x34, 0x45, 0x5E};
inline const QColor kSlateMid{0x5B, 0x6C, 0x86};
inline const QColor kSlateLight{0xA9, 0xB4, 0xC4};
inline const QColor kPaper{0xF7, 0xF3, 0xEA};
inline const QColor kPaperShade{0xEA, 0xE3, 0xD5};
inline const QColor kCard{0xFC, 0xFA, 0xF5};
inline const QColor kInk{0x2B, 0x33, 0x40};
inline const QColor kAccent{0xD9, 0x6A, 0x32};
inline const QColor kAccentLight{0xF2, 0xA2, 0x6B};

// Registers the DejaVu faces from the system font folder, so the output does not depend on the
// fontconfig set-up of the machine. Returns false when a face is missing.
bool LoadFonts();

QFont SansFont(qreal pixelSize, bool bold);

// A painter with anti-aliasing switched on for shapes and text.
void Smooth(QPainter& painter);

// White capitals on a slate bar with rounded ends: captions and label bitmaps.
void DrawCaptionBar(QPainter& painter, const QRectF& bar, const QString& text, qreal pixelSize);

// A raised card of paper with a soft shadow, for areas where controls sit.
void DrawCard(QPainter& painter, const QRectF& card, qreal radius);

// Text centred in `box`, in `color`.
void DrawCenteredText(QPainter& painter, const QRectF& box, const QString& text,
                      const QFont& font, const QColor& color);

// A small landscape (sky, sun, two hills) filling `area`, clipped to a rounded rectangle.
void DrawLandscape(QPainter& painter, const QRectF& area, qreal radius);

}  // namespace Art
