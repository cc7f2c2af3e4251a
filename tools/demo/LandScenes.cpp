/*
 * Paints the demo's land scenes by layering the shared elements from back to front: the sky first,
 * then ridges from far to near, with trees, rows or flowers set on them. Later paint covers
 * earlier paint, so the order of calls is what gives depth. Positions and most sizes are fractions
 * of the picture's width and height. The generator is used up in call order, so inserting or
 * moving a call that draws from it changes the random details of what follows.
 */
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "tools/demo/SceneElements.h"
#include "tools/demo/ScenePainters.h"

namespace {

// Filled by position in the two hill scenes, so the order of the fields must not change without
// them. Each ridge has a crest colour and one for the bottom of the picture.
struct HillsPalette {
    QColor skyTop, skyHorizon, sunCore, sunGlow;
    QColor far, farBottom, middle, middleBottom, near, nearBottom, crown, trunk;
};

// Three rolling ridges under an open sky, with trees along the middle one.
void PaintRollingHills(QImage& image, const HillsPalette& colours, QPointF sun,
                       QRandomGenerator& random)
{
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF picture = image.rect();
    const qreal w = picture.width(), h = picture.height();
    PaintVerticalGradient(painter, QRectF(0, 0, w, 0.6 * h),
                          {{0.0, colours.skyTop}, {1.0, colours.skyHorizon}});
    // The sun's place is given as fractions of the picture. It goes in before the ridges, which
    // hide whatever part of its glow falls below their crests.
    PaintSun(painter, QPointF(sun.x() * w, sun.y() * h), 0.045 * h, 0.4 * h, colours.sunCore,
             colours.sunGlow);
    PaintCloud(painter, QPointF(0.62 * w, 0.16 * h), 0.34 * w, QColor(255, 255, 255, 230), random);
    PaintCloud(painter, QPointF(0.9 * w, 0.3 * h), 0.2 * w, QColor(255, 255, 255, 200), random);
    PaintRidge(painter, picture, {0.5 * h, 0.05 * h, 0.9 * w, 0.0}, colours.far,
               colours.farBottom, random);
    PaintMist(painter, QRectF(0, 0.44 * h, w, 0.12 * h), QColor(255, 255, 255, 110));
    const qreal middle = PaintRidge(painter, picture, {0.63 * h, 0.06 * h, 0.75 * w, 0.0},
                                    colours.middle, colours.middleBottom, random);
    for (int i = 0; i < 5; ++i) {
        // The trees stand 0.19 of the width apart with up to 0.05 of jitter, so neighbours keep at
        // least 0.14 between them and the row ends before 0.93.
        const qreal x = (0.12 + 0.19 * i + 0.05 * random.generateDouble()) * w;
        PaintRoundTree(painter, QPointF(x, middle + 0.06 * h + 0.02 * h * random.generateDouble()),
                       (0.08 + 0.04 * random.generateDouble()) * h, colours.crown, colours.trunk);
    }
    PaintRidge(painter, picture, {0.8 * h, 0.05 * h, 1.2 * w, 0.0}, colours.near,
               colours.nearBottom, random);
    PaintBird(painter, QPointF(0.4 * w, 0.22 * h), 0.03 * w, QColor(60, 70, 80, 180));
}

// Rows of a planted field running towards a point on the horizon.
void PaintRows(QPainter& painter, const QRectF& field, int rows, QColor crop, QColor furrow)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(furrow);
    painter.drawRect(field);
    // The rows meet above the field, at 15 percent of its height over the top edge, so they still
    // have some width where the field begins.
    const QPointF vanish(field.center().x(), field.top() - field.height() * 0.15);
    // The fan is three field widths wide at the bottom edge. In a field 640 wide with 22 rows,
    // each slot is 1920 / 22 = 87 pixels, of which 0.6, about 52, is crop and the rest furrow.
    // Only the middle third of the fan lies inside the field at the bottom; rows further out come
    // in from the sides higher up.
    const qreal spread = field.width() * 3.0;
    for (int i = 0; i < rows; ++i) {
        const qreal left = field.center().x() - spread / 2 + spread * i / rows;
        const qreal right = left + spread / rows * 0.6;
        QPainterPath row(vanish);
        row.lineTo(right, field.bottom());
        row.lineTo(left, field.bottom());
        row.closeSubpath();
        QLinearGradient shade(0, field.top(), 0, field.bottom());
        shade.setColorAt(0.0, crop.lighter(115));
        shade.setColorAt(1.0, crop.darker(110));
        painter.setBrush(shade);
        // The clip cuts off the row tips above the field, and restore lifts it again. Left in
        // place it would also cut the tree that PaintLavenderRows draws afterwards, most of which
        // stands above the field.
        painter.save();
        painter.setClipRect(field);
        painter.drawPath(row);
        painter.restore();
    }
}

}  // namespace

void PaintHillsMorning(QImage& image, QRandomGenerator& random)
{
    PaintRollingHills(image,
                      {Hex(0x7fb8e6), Hex(0xeaf3ee), Hex(0xfffbe6), Hex(0xfff0b0), Hex(0x9db8a8),
                       Hex(0xb4ccb4), Hex(0x86b86a), Hex(0x5f9650), Hex(0x62a040), Hex(0x3c7a2c),
                       Hex(0x3f7a35), Hex(0x5a4632)},
                      QPointF(0.2, 0.22), random);
}

void PaintGoldenHills(QImage& image, QRandomGenerator& random)
{
    PaintRollingHills(image,
                      {Hex(0x6f8fc0), Hex(0xf7d8a8), Hex(0xfff0c8), Hex(0xffc070), Hex(0xb8a090),
                       Hex(0xc8b090), Hex(0xd8b060), Hex(0xb08a40), Hex(0xc89a48), Hex(0x8a6430),
                       Hex(0x7a6a30), Hex(0x4a3a28)},
                      QPointF(0.78, 0.42), random);
}

void PaintLavenderRows(QImage& image, QRandomGenerator& random)
{
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF picture = image.rect();
    const qreal w = picture.width(), h = picture.height();
    const qreal horizon = 0.46 * h;
    PaintVerticalGradient(painter, QRectF(0, 0, w, horizon),
                          {{0.0, Hex(0x8fb0d8)}, {0.7, Hex(0xf0d6c8)}, {1.0, Hex(0xf8e2c0)}});
    PaintSun(painter, QPointF(0.82 * w, 0.36 * h), 0.04 * h, 0.3 * h, Hex(0xfff6dc),
             Hex(0xffd8a0));
    PaintCloud(painter, QPointF(0.3 * w, 0.15 * h), 0.3 * w, QColor(255, 245, 245), random);
    PaintRidge(painter, picture, {horizon, 0.03 * h, 1.0 * w, 0.1}, Hex(0x9a9ab8),
               Hex(0x8a8aa8), random);
    PaintRows(painter, QRectF(0, horizon + 0.02 * h, w, h - horizon), 22, Hex(0x9570c8),
              Hex(0x56633c));
    PaintRoundTree(painter, QPointF(0.2 * w, horizon + 0.025 * h), 0.14 * h, Hex(0x4f6a3a),
                   Hex(0x4a3a2a));
}

void PaintDunes(QImage& image, QRandomGenerator& random)
{
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF picture = image.rect();
    const qreal w = picture.width(), h = picture.height();
    PaintVerticalGradient(painter, QRectF(0, 0, w, 0.6 * h),
                          {{0.0, Hex(0x5ea8dc)}, {1.0, Hex(0xf6e6c6)}});
    PaintSun(painter, QPointF(0.3 * w, 0.16 * h), 0.04 * h, 0.3 * h, Hex(0xfffcf0),
             Hex(0xfff0c0));
    // The dunes go from far to near, each with a lower mean line than the one before, which it
    // partly covers.
    PaintRidge(painter, picture, {0.5 * h, 0.04 * h, 1.3 * w, 0.0}, Hex(0xe8c08a),
               Hex(0xd8a870), random);
    PaintRidge(painter, picture, {0.6 * h, 0.07 * h, 0.9 * w, 0.0}, Hex(0xf0b872),
               Hex(0xc07a40), random);
    PaintRidge(painter, picture, {0.76 * h, 0.08 * h, 1.1 * w, 0.0}, Hex(0xf6c888),
               Hex(0xc8844a), random);
    PaintRidge(painter, picture, {0.92 * h, 0.05 * h, 0.8 * w, 0.0}, Hex(0xfad29a),
               Hex(0xe0a060), random);
}

void PaintMistyForest(QImage& image, QRandomGenerator& random)
{
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF picture = image.rect();
    const qreal w = picture.width(), h = picture.height();
    PaintVerticalGradient(painter, picture, {{0.0, Hex(0xe4eaee)}, {1.0, Hex(0xc2d0d8)}});
    const QColor nearest = Hex(0x2f434c), farthest = Hex(0xaab9c4);
    const int layers = 5;
    for (int layer = 0; layer < layers; ++layer) {
        // t runs from 0 for the farthest layer to 1 for the nearest and mixes the two colours
        // channel by channel; with five layers the steps are 0, 0.25, 0.5, 0.75 and 1. A single
        // layer would divide by zero here.
        const qreal t = static_cast<qreal>(layer) / (layers - 1);
        const QColor colour = QColor::fromRgbF(
            static_cast<float>(farthest.redF() + t * (nearest.redF() - farthest.redF())),
            static_cast<float>(farthest.greenF() + t * (nearest.greenF() - farthest.greenF())),
            static_cast<float>(farthest.blueF() + t * (nearest.blueF() - farthest.blueF())));
        const qreal base = (0.42 + 0.13 * layer) * h;
        PaintRidge(painter, picture, {base, 0.03 * h, 0.8 * w, 0.0}, colour, colour, random);
        const int trees = 10 + 4 * layer;
        // The foot lies 0.03 of the height below the mean line, the lowest this smooth ridge can
        // dip, so no pine hangs in the air at whatever x it lands. Tree heights grow from about
        // 0.05 to 0.09 of the picture in the first layer to 0.16 to 0.30 in the last.
        for (int i = 0; i < trees; ++i)
            PaintPine(painter, QPointF(random.generateDouble() * w, base + 0.03 * h),
                      (0.07 + 0.04 * layer) * h * (0.7 + 0.6 * random.generateDouble()), colour);
        // The mist covers the feet of this layer's pines and has to go on before the next, darker
        // layer.
        PaintMist(painter, QRectF(0, base - 0.02 * h, w, 0.1 * h), QColor(235, 240, 244, 150));
    }
}

void PaintAutumnField(QImage& image, QRandomGenerator& random)
{
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF picture = image.rect();
    const qreal w = picture.width(), h = picture.height();
    PaintVerticalGradient(painter, QRectF(0, 0, w, 0.6 * h),
                          {{0.0, Hex(0x93b6d6)}, {1.0, Hex(0xf6e2c0)}});
    PaintSun(painter, QPointF(0.7 * w, 0.3 * h), 0.04 * h, 0.35 * h, Hex(0xfff4d8),
             Hex(0xffc880));
    PaintCloud(painter, QPointF(0.25 * w, 0.18 * h), 0.3 * w, QColor(255, 250, 240), random);
    PaintRidge(painter, picture, {0.52 * h, 0.03 * h, 1.0 * w, 0.1}, Hex(0x9aa8b0),
               Hex(0xa8b0a8), random);
    const qreal field = PaintRidge(painter, picture, {0.6 * h, 0.02 * h, 1.4 * w, 0.0},
                                   Hex(0xe0b050), Hex(0xb07a28), random);
    // The 5 passed to random.bounded below must match the length of this list.
    const QColor crowns[] = {Hex(0xd0652a), Hex(0xe0a030), Hex(0xb84a2a), Hex(0xc8902a),
                             Hex(0x8a7a30)};
    for (int i = 0; i < 9; ++i) {
        const qreal x = (0.05 + 0.11 * i + 0.03 * random.generateDouble()) * w;
        PaintRoundTree(painter, QPointF(x, field + 0.02 * h),
                       (0.12 + 0.06 * random.generateDouble()) * h,
                       crowns[random.bounded(5)], Hex(0x4a3426));
    }
    // Stubble lines across the near field.
    for (int i = 0; i < 40; ++i) {
        // The strokes start at 0.7 of the height, below the lowest point of the field's edge at
        // 0.62, so none crosses the skyline or a tree.
        const qreal y = (0.7 + 0.3 * random.generateDouble()) * h;
        const qreal x = random.generateDouble() * w;
        painter.setPen(QPen(QColor(150, 100, 40, 90), 1.2));
        painter.drawLine(QPointF(x, y), QPointF(x + 0.06 * w, y));
    }
}

void PaintMeadowBloom(QImage& image, QRandomGenerator& random)
{
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF picture = image.rect();
    const qreal w = picture.width(), h = picture.height();
    PaintVerticalGradient(painter, QRectF(0, 0, w, 0.6 * h),
                          {{0.0, Hex(0x8ccaf0)}, {1.0, Hex(0xeaf6ee)}});
    PaintCloud(painter, QPointF(0.7 * w, 0.2 * h), 0.36 * w, Qt::white, random);
    PaintCloud(painter, QPointF(0.2 * w, 0.12 * h), 0.22 * w, Qt::white, random);
    PaintRidge(painter, picture, {0.48 * h, 0.05 * h, 0.9 * w, 0.0}, Hex(0x9cc09a),
               Hex(0x88b080), random);
    PaintRidge(painter, picture, {0.58 * h, 0.04 * h, 1.2 * w, 0.0}, Hex(0x7cbc58),
               Hex(0x4e9038), random);
    const QColor petals[] = {Hex(0xffffff), Hex(0xffe060), Hex(0xf49ac0), Hex(0xb090e0),
                             Hex(0xff8060)};
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 420; ++i) {
        // The square root pushes values towards 1: only about a quarter come out below 0.5, so
        // three quarters of the flowers fall in the lower half of their band.
        const qreal depth = std::sqrt(random.generateDouble());  // more flowers near the viewer
        const QPointF at(random.generateDouble() * w, (0.6 + 0.4 * depth) * h);
        // The radius grows with the square of depth: in a picture 640 wide from 1.3 pixels at the
        // back over 2.9 halfway to 7.7 in front.
        const qreal size = (0.002 + 0.01 * depth * depth) * w;
        QColor petal = petals[random.bounded(5)];
        petal.setAlpha(static_cast<int>(140 + 110 * depth));
        painter.setBrush(petal);
        painter.drawEllipse(at, size, size * 0.8);
    }
}
