/*
 * Draws the common pieces that the pictures are composed of: lettering, caption bars, cards and a
 * small landscape. The functions share no state except the painter handed to them. DrawLandscape
 * puts the painter back as it was, while the others leave their pen, brush, font or render hints
 * set, so a caller has to choose its own again before drawing on. LoadFonts comes before any
 * lettering, because SansFont asks for the family by name only.
 */
#include "tools/artwork/ArtStyle.h"

#include <QFontDatabase>
#include <QLinearGradient>
#include <QPainterPath>

namespace Art {

bool LoadFonts()
{
    const QString folder = QStringLiteral("/usr/share/fonts/truetype/dejavu/");
    bool loaded = true;
    for (const char* face : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"}) {
        // The call stands before `&& loaded` so that the second face is still registered when the
        // first one fails; a negative id means failure.
        loaded = QFontDatabase::addApplicationFont(folder + QLatin1String(face)) >= 0 && loaded;
    }
    return loaded;
}

QFont SansFont(qreal pixelSize, bool bold)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    // QFont takes whole pixels only, so a size of 8.5 becomes 9.
    font.setPixelSize(qRound(pixelSize));
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferFullHinting);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

void Smooth(QPainter& painter)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
}

void DrawCaptionBar(QPainter& painter, const QRectF& bar, const QString& text, qreal pixelSize)
{
    QLinearGradient fill(bar.topLeft(), bar.bottomLeft());
    fill.setColorAt(0.0, kSlateMid);
    fill.setColorAt(1.0, kSlate);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    // Half the height turns both ends into semicircles: a bar 12 high gets a radius of 6.
    const qreal radius = bar.height() / 2.0;
    painter.drawRoundedRect(bar, radius, radius);
    QFont font = SansFont(pixelSize, true);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    DrawCenteredText(painter, bar, text, font, Qt::white);
}

void DrawCard(QPainter& painter, const QRectF& card, qreal radius)
{
    painter.setPen(Qt::NoPen);
    // The shadow goes from the widest, faintest layer to the narrowest: i = 3 reaches 2.7 below
    // the card with alpha 10, i = 1 reaches 0.9 with alpha 30. The overlap darkens towards the
    // card, which is painted last.
    for (int i = 3; i >= 1; --i) {
        painter.setBrush(QColor(0x26, 0x33, 0x47, 10 * (4 - i)));
        painter.drawRoundedRect(card.adjusted(-i * 0.5, -i * 0.3, i * 0.5, i * 0.9), radius + i,
                                radius + i);
    }
    painter.setBrush(kCard);
    painter.setPen(QPen(QColor(0xD8, 0xD0, 0xC0), 1.0));
    painter.drawRoundedRect(card, radius, radius);
}

void DrawCenteredText(QPainter& painter, const QRectF& box, const QString& text,
                      const QFont& font, const QColor& color)
{
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(box, Qt::AlignCenter, text);
}

void DrawLandscape(QPainter& painter, const QRectF& area, qreal radius)
{
    // Every shape is cut to the rounded frame as a path rather than by clipping: the scalable
    // icons' SVG writer ignores clip paths.
    QPainterPath frame;
    frame.addRoundedRect(area, radius, radius);
    painter.save();
    painter.setPen(Qt::NoPen);

    QLinearGradient sky(area.topLeft(), area.bottomLeft());
    sky.setColorAt(0.0, QColor(0x9F, 0xC3, 0xE0));
    sky.setColorAt(1.0, QColor(0xF4, 0xD9, 0xB8));
    painter.setBrush(sky);
    painter.drawPath(frame);

    const qreal w = area.width();
    const qreal h = area.height();
    QPainterPath sun;
    // Both radii come from the width, so the sun stays round when the area is not square.
    sun.addEllipse(QPointF(area.left() + w * 0.70, area.top() + h * 0.34), w * 0.13, w * 0.13);
    painter.setBrush(kAccent);
    painter.drawPath(frame.intersected(sun));

    QPainterPath far;
    far.moveTo(area.left(), area.bottom());
    far.lineTo(area.left(), area.top() + h * 0.70);
    // The curve only bends towards its control point: the far hill's crest lies near 0.55 of the
    // height, not at 0.38.
    far.quadTo(area.left() + w * 0.30, area.top() + h * 0.38, area.left() + w * 0.62,
               area.top() + h * 0.72);
    far.lineTo(area.right(), area.top() + h * 0.62);
    far.lineTo(area.right(), area.bottom());
    painter.setBrush(kSlateMid);
    painter.drawPath(frame.intersected(far));

    QPainterPath near;
    near.moveTo(area.left(), area.bottom());
    near.lineTo(area.left(), area.top() + h * 0.86);
    near.quadTo(area.left() + w * 0.55, area.top() + h * 0.62, area.right(), area.top() + h * 0.84);
    near.lineTo(area.right(), area.bottom());
    painter.setBrush(kSlate);
    painter.drawPath(frame.intersected(near));
    painter.restore();
}

}  // namespace Art
