/*
 * Draws the building blocks of the demo scenes with gradients, ellipses and simple paths on a
 * painter the caller owns. An element sets the pen or brush it draws with and does not put the old
 * one back, so callers cannot count on either after a call. Random elements take their values from
 * the caller's generator, so the same seed and sequence of calls repeat the same result. Star
 * radii and ripple lengths are plain pixels, while trees, boats and birds scale with the size
 * passed in.
 */
#include "tools/demo/SceneElements.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>
#include <array>
#include <cmath>

namespace {

// The result includes low and excludes high.
qreal Between(QRandomGenerator& random, qreal low, qreal high)
{
    return low + random.bounded(high - low);
}

QColor WithAlpha(QColor colour, int alpha)
{
    colour.setAlpha(alpha);
    return colour;
}

// Three swells of falling length; the phases make every ridge its own.
struct Swells {
    std::array<qreal, 3> phase{};
    explicit Swells(QRandomGenerator& random)
    {
        for (qreal& p : phase) p = Between(random, 0.0, 2.0 * M_PI);
    }
    // The weights 0.6, 0.3 and 0.1 add up to 1, so the result stays within -1 and 1 and a smooth
    // ridge stays within its amplitude. The factors 2.3 and 5.1 are not whole numbers, so the
    // shape does not repeat after one wave length.
    qreal At(qreal x, qreal waveLength) const
    {
        const qreal t = 2.0 * M_PI * x / waveLength;
        return 0.6 * std::sin(t + phase[0]) + 0.3 * std::sin(2.3 * t + phase[1]) +
               0.1 * std::sin(5.1 * t + phase[2]);
    }
};

}  // namespace

void PaintVerticalGradient(QPainter& painter, const QRectF& area, ColourStops stops)
{
    QLinearGradient gradient(area.topLeft(), area.bottomLeft());
    for (const auto& [at, colour] : stops) gradient.setColorAt(at, colour);
    painter.fillRect(area, gradient);
}

void PaintSun(QPainter& painter, QPointF centre, qreal radius, qreal glowRadius, QColor core,
              QColor glow)
{
    QRadialGradient halo(centre, glowRadius);
    halo.setColorAt(0.0, WithAlpha(glow, 200));
    halo.setColorAt(0.25, WithAlpha(glow, 90));
    halo.setColorAt(1.0, WithAlpha(glow, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(halo);
    painter.drawEllipse(centre, glowRadius, glowRadius);
    QRadialGradient disc(centre, radius);
    disc.setColorAt(0.0, core.lighter(115));
    disc.setColorAt(0.85, core);
    disc.setColorAt(1.0, WithAlpha(core, 120));
    painter.setBrush(disc);
    painter.drawEllipse(centre, radius, radius);
}

void PaintCloud(QPainter& painter, QPointF centre, qreal width, QColor colour,
                QRandomGenerator& random)
{
    painter.setPen(Qt::NoPen);
    const int puffs = 7;
    for (int i = 0; i < puffs; ++i) {
        const qreal along = (i + 0.5) / puffs - 0.5;  // -0.5 .. 0.5 across the cloud
        // Puffs shrink towards the ends: the middle one has a radius of 0.22 of the width, the
        // outermost, 0.43 from the centre, 0.22 - 0.28 * 0.43 = 0.10, each then varied by up to a
        // fifth.
        const qreal radius = width * (0.22 - 0.28 * std::abs(along)) * Between(random, 0.8, 1.2);
        const QPointF puff(centre.x() + along * width,
                           centre.y() - radius * Between(random, 0.2, 0.6));
        QRadialGradient soft(puff, radius);
        soft.setColorAt(0.0, WithAlpha(colour, 150));
        soft.setColorAt(0.6, WithAlpha(colour, 90));
        soft.setColorAt(1.0, WithAlpha(colour, 0));
        painter.setBrush(soft);
        painter.drawEllipse(puff, radius, radius * 0.75);
    }
}

void PaintStars(QPainter& painter, const QRectF& area, int count, QRandomGenerator& random)
{
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < count; ++i) {
        // The power packs stars near the top: a draw of 0.5 becomes 0.33, so about half of them
        // lie in the upper third.
        const qreal depth = std::pow(random.generateDouble(), 1.6);  // more near the top
        const QPointF at(Between(random, area.left(), area.right()),
                         area.top() + depth * area.height());
        const int alpha = static_cast<int>(255.0 * (1.0 - 0.7 * depth) * Between(random, 0.4, 1.0));
        const qreal size = random.bounded(12) == 0 ? 1.6 : Between(random, 0.5, 1.0);
        painter.setBrush(QColor(255, 250, 235, alpha));
        painter.drawEllipse(at, size, size);
    }
}

qreal PaintRidge(QPainter& painter, const QRectF& picture, const RidgeShape& shape, QColor top,
                 QColor bottom, QRandomGenerator& random)
{
    const Swells swells(random);
    QPainterPath path(QPointF(picture.left(), picture.bottom()));
    qreal middleY = shape.baseY;
    const qreal step = 4.0;
    qreal jag = 0.0;
    // The walk goes beyond the right edge so that the ridge reaches it even when the width is no
    // multiple of 4. Each sample takes one random value, also at roughness 0: a picture 640 wide
    // uses 162 and one 320 wide 82, so whatever is drawn next differs between sizes.
    for (qreal x = picture.left(); x <= picture.right() + step; x += step) {
        // Each sample keeps 0.7 of the last offset and adds a new kick, which gives connected
        // crags instead of noise. The offset stays within 0.12 / (1 - 0.7) = 0.4 of roughness
        // times amplitude: 8 pixels for an amplitude of 20 at roughness 1.
        jag = 0.7 * jag + shape.roughness * Between(random, -1.0, 1.0) * shape.amplitude * 0.12;
        const qreal y = shape.baseY - shape.amplitude * swells.At(x, shape.waveLength) + jag;
        path.lineTo(x, y);
        // Keeps the sample nearest the centre. When the centre lies exactly halfway between two
        // samples, neither is closer than 2 and baseY is returned.
        if (std::abs(x - picture.center().x()) < step / 2) middleY = y;
    }
    path.lineTo(picture.right() + step, picture.bottom());
    path.closeSubpath();
    QLinearGradient fill(0, shape.baseY - shape.amplitude, 0, picture.bottom());
    fill.setColorAt(0.0, top);
    fill.setColorAt(1.0, bottom);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawPath(path);
    return middleY;
}

void PaintWater(QPainter& painter, const QRectF& area, QColor horizon, QColor near,
                QRandomGenerator& random)
{
    PaintVerticalGradient(painter, area, {{0.0, horizon}, {1.0, near}});
    for (int i = 0; i < 60; ++i) {
        const qreal depth = random.generateDouble();
        // Squaring crowds the ripples towards the horizon: a depth of 0.5 lands a quarter of the
        // way down. The same depth makes ripples near the viewer thicker, stronger and mostly
        // longer.
        const qreal y = area.top() + depth * depth * area.height();
        const qreal length = 8.0 + 60.0 * depth * random.generateDouble();
        const qreal x = Between(random, area.left(), area.right());
        QColor line = near.lighter(130);
        line.setAlpha(static_cast<int>(25 + 35 * depth));
        painter.setPen(QPen(line, 0.6 + 1.2 * depth));
        painter.drawLine(QPointF(x, y), QPointF(x + length, y));
    }
}

void PaintReflection(QPainter& painter, const QRectF& water, qreal x, QColor colour,
                     QRandomGenerator& random)
{
    for (int i = 0; i < 45; ++i) {
        const qreal depth = random.generateDouble();
        const qreal y = water.top() + 2.0 + depth * water.height();
        const qreal half = (6.0 + 70.0 * depth) * Between(random, 0.3, 1.0);
        const qreal offset = Between(random, -1.0, 1.0) * (10.0 + 40.0 * depth);
        painter.setPen(QPen(WithAlpha(colour, static_cast<int>(200 - 120 * depth)),
                            1.0 + 2.0 * depth, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(x + offset - half, y), QPointF(x + offset + half, y));
    }
}

void PaintMist(QPainter& painter, const QRectF& band, QColor colour)
{
    // The ends keep the colour and drop only its alpha, so the band fades without a change of
    // tint; the alpha passed in is the strength in the middle.
    PaintVerticalGradient(painter, band,
                          {{0.0, WithAlpha(colour, 0)},
                           {0.5, WithAlpha(colour, colour.alpha())},
                           {1.0, WithAlpha(colour, 0)}});
}

void PaintPine(QPainter& painter, QPointF base, qreal height, QColor colour)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour.darker(130));
    painter.drawRect(QRectF(base.x() - height * 0.03, base.y() - height * 0.12, height * 0.06,
                            height * 0.12));
    painter.setBrush(colour);
    // Each tier starts 0.2 of the height above the last but is 0.36 tall, so the tiers overlap;
    // the top one ends at 0.68 + 0.36 = 1.04 of the height.
    for (int tier = 0; tier < 4; ++tier) {
        const qreal bottom = base.y() - height * (0.08 + 0.2 * tier);
        const qreal halfWidth = height * (0.26 - 0.05 * tier);
        QPainterPath triangle(QPointF(base.x() - halfWidth, bottom));
        triangle.lineTo(base.x() + halfWidth, bottom);
        triangle.lineTo(base.x(), bottom - height * 0.36);
        triangle.closeSubpath();
        painter.drawPath(triangle);
    }
}

void PaintRoundTree(QPainter& painter, QPointF base, qreal height, QColor crown, QColor trunk)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(trunk);
    painter.drawRect(QRectF(base.x() - height * 0.04, base.y() - height * 0.45, height * 0.08,
                            height * 0.45));
    // The crown's lower end is at 0.68 - 0.32 * 1.05 = 0.344 of the height and the trunk reaches
    // 0.45, so the crown, painted second, hides the trunk's top.
    const QPointF centre(base.x(), base.y() - height * 0.68);
    const qreal radius = height * 0.32;
    QRadialGradient shade(centre + QPointF(-radius * 0.3, -radius * 0.4), radius * 1.4);
    shade.setColorAt(0.0, crown.lighter(125));
    shade.setColorAt(1.0, crown.darker(125));
    painter.setBrush(shade);
    painter.drawEllipse(centre, radius, radius * 1.05);
}

void PaintBoat(QPainter& painter, QPointF waterline, qreal size, QColor colour)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    QPainterPath hull(QPointF(waterline.x() - size * 0.5, waterline.y() - size * 0.12));
    hull.lineTo(waterline.x() + size * 0.5, waterline.y() - size * 0.12);
    hull.lineTo(waterline.x() + size * 0.38, waterline.y());
    hull.lineTo(waterline.x() - size * 0.4, waterline.y());
    hull.closeSubpath();
    painter.drawPath(hull);
    QPainterPath sail(QPointF(waterline.x() - size * 0.02, waterline.y() - size * 0.16));
    sail.lineTo(waterline.x() - size * 0.02, waterline.y() - size * 0.95);
    sail.lineTo(waterline.x() - size * 0.38, waterline.y() - size * 0.16);
    sail.closeSubpath();
    painter.drawPath(sail);
    QPainterPath jib(QPointF(waterline.x() + size * 0.03, waterline.y() - size * 0.2));
    jib.lineTo(waterline.x() + size * 0.03, waterline.y() - size * 0.8);
    jib.lineTo(waterline.x() + size * 0.3, waterline.y() - size * 0.2);
    jib.closeSubpath();
    painter.drawPath(jib);
}

void PaintBird(QPainter& painter, QPointF centre, qreal span, QColor colour)
{
    QPainterPath wings(QPointF(centre.x() - span / 2, centre.y() - span * 0.1));
    wings.quadTo(centre.x() - span / 4, centre.y() - span * 0.3, centre.x(), centre.y());
    wings.quadTo(centre.x() + span / 4, centre.y() - span * 0.3, centre.x() + span / 2,
                 centre.y() - span * 0.1);
    // Without this the area under the wings would be filled with whatever brush was set last.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(colour, std::max<qreal>(1.0, span / 12), Qt::SolidLine, Qt::RoundCap));
    painter.drawPath(wings);
}

void PaintVignette(QPainter& painter, const QRectF& picture, qreal strength)
{
    // Half the diagonal puts the last stop exactly on the corners. At 640 x 480 it is 400, so
    // darkening starts 240 from the centre, level with the middle of the top edge, and at strength
    // 0.28 reaches an alpha of 71.
    const qreal radius = std::hypot(picture.width(), picture.height()) / 2;
    QRadialGradient shade(picture.center(), radius);
    shade.setColorAt(0.0, QColor(0, 0, 0, 0));
    shade.setColorAt(0.6, QColor(0, 0, 0, 0));
    shade.setColorAt(1.0, QColor(0, 0, 0, static_cast<int>(255 * strength)));
    painter.fillRect(picture, shade);
}
