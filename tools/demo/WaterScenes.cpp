/*
 * Paints scenes with water in two ways. The harbour, the evening sea and the shore fill the area
 * below a horizon with painted water and then add what lies on or before it. The lake and the bay
 * first paint everything above the water line and then mirror those finished pixels downwards.
 * That second way fixes the order: what should be reflected comes before the mirroring, what
 * should stay crisp comes after it.
 */
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "tools/demo/SceneElements.h"
#include "tools/demo/ScenePainters.h"

namespace {

// Still water repeats what stands above it: the land and sky above `waterY` are mirrored into
// the water, with a faint ripple, then tinted with the water's own colour.
void MirrorIntoWater(QImage& image, int waterY, qreal opacity, QColor tint)
{
    // Only as many rows can be mirrored as exist above the line and fit below it. With a height of
    // 600 and `waterY` 348 that is 252, so rows 96 to 347 are copied. If the water is deeper than
    // the land is high, the rest gets the tint alone.
    const int depth = std::min(waterY, image.height() - waterY);
    // The strip is a separate image, so painting into the water doesn't alter the source. After
    // the vertical flip, row 0 is the row just above the water line.
    const QImage mirrored = image.copy(0, waterY - depth, image.width(), depth).mirrored(false, true);
    QPainter painter(&image);
    painter.setOpacity(opacity);
    for (int row = 0; row < depth; ++row) {
        // The sideways shift grows with the distance from the shore: at most 1.5 pixels at row 0,
        // 3 at row 40 and 6 at row 120. It counts in pixels and doesn't scale with the picture.
        const qreal ripple = 1.5 * std::sin(row * 0.7) * (1.0 + row / 40.0);
        painter.drawImage(QPointF(ripple, waterY + row), mirrored,
                          QRectF(0, row, image.width(), 1));
    }
    // Without this reset the reflection's opacity would also weaken the tint.
    painter.setOpacity(1.0);
    tint.setAlpha(90);
    QColor deep = tint;
    // The tint thickens towards the bottom, so the reflection is clearest at the shore and fades
    // in the foreground.
    deep.setAlpha(170);
    PaintVerticalGradient(painter, QRectF(0, waterY, image.width(), image.height() - waterY),
                          {{0.0, tint}, {1.0, deep}});
}

}  // namespace

void PaintHarbourDawn(QImage& image, QRandomGenerator& random)
{
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF picture = image.rect();
    const qreal w = picture.width(), h = picture.height();
    // Sky and water meet at this one value, so moving it leaves neither a gap nor an overlap.
    const qreal horizon = 0.62 * h;
    PaintVerticalGradient(painter, QRectF(0, 0, w, horizon),
                          {{0.0, Hex(0x3a4a7c)}, {0.45, Hex(0xb58aa8)}, {0.8, Hex(0xf0b0a0)},
                           {1.0, Hex(0xf9d49a)}});
    PaintSun(painter, QPointF(0.68 * w, horizon - 0.04 * h), 0.05 * h, 0.38 * h, Hex(0xfff3cf),
             Hex(0xffbf7a));
    PaintCloud(painter, QPointF(0.25 * w, 0.22 * h), 0.35 * w, Hex(0xf4c6c6), random);
    PaintCloud(painter, QPointF(0.78 * w, 0.14 * h), 0.28 * w, Hex(0xe8b7c4), random);
    PaintRidge(painter, picture, {horizon - 0.01 * h, 0.025 * h, 0.8 * w, 0.1}, Hex(0x7a6a8c),
               Hex(0x6a5a7c), random);
    PaintWater(painter, QRectF(0, horizon, w, h - horizon), Hex(0xf2bf98), Hex(0x3d4d78), random);
    // The reflection takes the same 0.68 of the width as the sun; the two have to be moved
    // together.
    PaintReflection(painter, QRectF(0, horizon, w, h - horizon), 0.68 * w, Hex(0xffe2a8), random);
    // The smaller a boat, the paler its colour, which makes it look further away.
    PaintBoat(painter, QPointF(0.24 * w, 0.8 * h), 0.2 * h, Hex(0x2b2940));
    PaintBoat(painter, QPointF(0.43 * w, 0.71 * h), 0.11 * h, Hex(0x3a3552));
    PaintBoat(painter, QPointF(0.88 * w, 0.74 * h), 0.08 * h, Hex(0x453e5c));
    // The quay on the left, with its posts.
    painter.setPen(Qt::NoPen);
    painter.setBrush(Hex(0x27243a));
    painter.drawRect(QRectF(0, 0.86 * h, 0.14 * w, 0.03 * h));
    // Gives four posts, at 0.015, 0.055, 0.095 and 0.135 of the width, each reaching from the deck
    // to the lower edge.
    for (qreal x = 0.015; x < 0.14; x += 0.04)
        painter.drawRect(QRectF(x * w, 0.86 * h, 0.012 * w, 0.14 * h));
    PaintBird(painter, QPointF(0.55 * w, 0.3 * h), 0.035 * w, Hex(0x4a3f5a));
    PaintBird(painter, QPointF(0.6 * w, 0.34 * h), 0.025 * w, Hex(0x4a3f5a));
}

void PaintEveningSea(QImage& image, QRandomGenerator& random)
{
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal w = image.width(), h = image.height();
    const qreal horizon = 0.6 * h;
    PaintVerticalGradient(painter, QRectF(0, 0, w, horizon),
                          {{0.0, Hex(0x2b2452)}, {0.5, Hex(0xa44f7c)}, {0.85, Hex(0xee8a4e)},
                           {1.0, Hex(0xf7b35c)}});
    // The sun is centred on the horizon itself; the water painted afterwards covers its lower
    // half, so it appears to be setting.
    PaintSun(painter, QPointF(0.45 * w, horizon), 0.075 * h, 0.45 * h, Hex(0xffd27a),
             Hex(0xff9a50));
    // Five thin, translucent streaks step down and to the right; one random draw each shifts them
    // sideways by up to a tenth of the width.
    for (int i = 0; i < 5; ++i) {
        painter.setBrush(QColor(120, 50, 100, 70));
        painter.setPen(Qt::NoPen);
        const qreal y = (0.12 + 0.08 * i) * h;
        const qreal x = (0.1 + 0.17 * i + 0.1 * random.generateDouble()) * w;
        painter.drawEllipse(QPointF(x, y), 0.22 * w, 0.012 * h);
    }
    PaintWater(painter, QRectF(0, horizon, w, h - horizon), Hex(0xc8705c), Hex(0x241c3c), random);
    PaintReflection(painter, QRectF(0, horizon, w, h - horizon), 0.45 * w, Hex(0xffb260), random);
    PaintBird(painter, QPointF(0.7 * w, 0.25 * h), 0.04 * w, Hex(0x2a2038));
    PaintBird(painter, QPointF(0.76 * w, 0.29 * h), 0.03 * w, Hex(0x2a2038));
    PaintBird(painter, QPointF(0.66 * w, 0.31 * h), 0.025 * w, Hex(0x2a2038));
}

void PaintShore(QImage& image, QRandomGenerator& random)
{
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF picture = image.rect();
    const qreal w = picture.width(), h = picture.height();
    const qreal horizon = 0.42 * h;
    PaintVerticalGradient(painter, QRectF(0, 0, w, horizon),
                          {{0.0, Hex(0x4f9bd8)}, {1.0, Hex(0xd4ecf6)}});
    PaintCloud(painter, QPointF(0.3 * w, 0.2 * h), 0.4 * w, Qt::white, random);
    PaintCloud(painter, QPointF(0.8 * w, 0.28 * h), 0.3 * w, Qt::white, random);
    PaintWater(painter, QRectF(0, horizon, w, h - horizon), Hex(0x2f7ea8), Hex(0x6fd0c8), random);
    // The wet sand and the foam follow one wavy shore line.
    QPainterPath sand(QPointF(0, h));
    // The foam is a path of its own because it is stroked: the closed sand outline would also get
    // a line along the picture's edges.
    QPainterPath foam;
    // Running 4 pixels past the width carries the curve beyond the right edge, even when the width
    // is no multiple of 4.
    for (qreal x = 0; x <= w + 4; x += 4) {
        // Both waves together move the line by at most 0.05 of the height, so it stays between
        // 0.65 and 0.75.
        const qreal y = 0.7 * h + 0.035 * h * std::sin(x / w * 7.0) + 0.015 * h * std::sin(x / w * 19.0);
        sand.lineTo(x, y);
        // The first point has to open the path; a line to it would start at the origin, in the top
        // left corner.
        if (x > 0) foam.lineTo(x, y);
        else foam.moveTo(x, y);
    }
    sand.lineTo(w + 4, h);
    sand.closeSubpath();
    QLinearGradient sandFill(0, 0.66 * h, 0, h);
    sandFill.setColorAt(0.0, Hex(0xe6d3a6));
    sandFill.setColorAt(1.0, Hex(0xf3e3bd));
    painter.setPen(Qt::NoPen);
    painter.setBrush(sandFill);
    painter.drawPath(sand);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(255, 255, 255, 210), 0.012 * h, Qt::SolidLine, Qt::RoundCap));
    painter.drawPath(foam);
    // A thinner, fainter copy, moved up by 0.03 of the height, makes a second wave further out.
    painter.setPen(QPen(QColor(255, 255, 255, 90), 0.006 * h));
    painter.drawPath(foam.translated(0, -0.03 * h));
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 18; ++i) {
        painter.setBrush(QColor(200, 170, 130, 120));
        // Spots are centred from 0.78 of the height downwards, below the lowest point of the shore
        // line, so they lie on sand.
        const QPointF at(random.generateDouble() * w, (0.78 + 0.2 * random.generateDouble()) * h);
        painter.drawEllipse(at, 0.006 * w, 0.004 * w);
    }
    PaintBird(painter, QPointF(0.6 * w, 0.12 * h), 0.04 * w, Hex(0x5a6a7a));
}

void PaintMountainLake(QImage& image, QRandomGenerator& random)
{
    const QRectF picture = image.rect();
    const qreal w = picture.width(), h = picture.height();
    // A whole number, since the mirroring works in pixel rows.
    const int water = static_cast<int>(0.58 * h);
    {
        // This painter must end with the block: the mirroring opens its own on the same image, and
        // QImage allows one active painter at a time.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        PaintVerticalGradient(painter, QRectF(0, 0, w, water),
                              {{0.0, Hex(0x4a7db8)}, {1.0, Hex(0xd2e6f2)}});
        PaintCloud(painter, QPointF(0.2 * w, 0.15 * h), 0.3 * w, Qt::white, random);
        PaintRidge(painter, picture, {0.33 * h, 0.11 * h, 0.9 * w, 1.0}, Hex(0xf1f5fa),
                   Hex(0x4e5e7a), random);
        PaintRidge(painter, picture, {0.47 * h, 0.05 * h, 0.6 * w, 0.4}, Hex(0x4f7a5e),
                   Hex(0x2e4a38), random);
        // The pines stand at the water line, so that they meet their own reflection there.
        for (int i = 0; i < 26; ++i)
            PaintPine(painter, QPointF(random.generateDouble() * w, water + 1),
                      (0.06 + 0.05 * random.generateDouble()) * h, Hex(0x24402f));
    }
    MirrorIntoWater(image, water, 0.75, Hex(0x2f5f80));
}

void PaintQuietBay(QImage& image, QRandomGenerator& random)
{
    const QRectF picture = image.rect();
    const qreal w = picture.width(), h = picture.height();
    const int water = static_cast<int>(0.62 * h);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        PaintVerticalGradient(painter, QRectF(0, 0, w, water),
                              {{0.0, Hex(0x1e2a4a)}, {0.6, Hex(0x6a5a8a)}, {1.0, Hex(0xd9a0a0)}});
        PaintStars(painter, QRectF(0, 0, w, 0.35 * h), 60, random);
        PaintSun(painter, QPointF(0.75 * w, 0.2 * h), 0.035 * h, 0.16 * h, Hex(0xf4f1e4),
                 Hex(0xcfd6f0));
        PaintRidge(painter, picture, {0.55 * h, 0.07 * h, 1.1 * w, 0.2}, Hex(0x3b3856),
                   Hex(0x2b2840), random);
    }
    // Sky, stars and ridge are complete by now and get reflected, as far as the mirrored strip
    // reaches.
    MirrorIntoWater(image, water, 0.7, Hex(0x22304f));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Painted after the mirroring, the boat gets neither ripple nor tint, and no reflection.
    PaintBoat(painter, QPointF(0.3 * w, 0.72 * h), 0.09 * h, Hex(0x1a1a2c));
}
