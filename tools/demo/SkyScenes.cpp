/*
 * Paints the snow, rainbow and night scenes from back to front: sky first, then sun, clouds or
 * lights, then ridges and trees, and last what falls or shines in front. Places and sizes are
 * mostly fractions of the picture's width and height, so a scene keeps its layout at other sizes.
 * The two snow scenes share one routine and differ only in palette and flake count. Random values
 * come from the caller's generator, so adding, removing or moving a draw changes what is painted
 * after it.
 */
#include <QLinearGradient>
#include <QPainter>
#include <cmath>

#include "tools/demo/SceneElements.h"
#include "tools/demo/ScenePainters.h"

namespace {

// Callers fill this by position, and the fields share one type, so a changed field order still
// compiles but swaps colours.
struct WinterPalette {
    QColor skyTop, skyHorizon, sunCore, sunGlow, snowFar, snowNear, pine;
};

void PaintSnowfall(QPainter& painter, const QRectF& picture, int flakes, QRandomGenerator& random)
{
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < flakes; ++i) {
        // Flake radii run from 0.6 to 2.4 pixels at a width of 640 and grow with the picture: at
        // 1280 they are 1.2 to 4.8.
        const qreal size = (0.6 + 1.8 * random.generateDouble()) * picture.width() / 640.0;
        // The upper bound is exclusive, so alpha lies between 120 and 239.
        painter.setBrush(QColor(255, 255, 255, 120 + random.bounded(120)));
        painter.drawEllipse(QPointF(random.generateDouble() * picture.width(),
                                    random.generateDouble() * picture.height()),
                            size, size);
    }
}

void PaintWinter(QImage& image, const WinterPalette& colours, int flakes, QRandomGenerator& random)
{
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF picture = image.rect();
    const qreal w = picture.width(), h = picture.height();
    // The sky stops at 65 percent of the height; the ridges painted later have to cover what lies
    // below.
    PaintVerticalGradient(painter, QRectF(0, 0, w, 0.65 * h),
                          {{0.0, colours.skyTop}, {1.0, colours.skyHorizon}});
    PaintSun(painter, QPointF(0.7 * w, 0.34 * h), 0.04 * h, 0.3 * h, colours.sunCore,
             colours.sunGlow);
    PaintRidge(painter, picture, {0.5 * h, 0.06 * h, 0.8 * w, 0.3}, colours.snowFar,
               colours.snowFar.darker(108), random);
    // The far pines come before the near ridge so that it can overlap them; the lighter colour
    // sets them back.
    for (int i = 0; i < 14; ++i)
        PaintPine(painter, QPointF(random.generateDouble() * w, (0.55 + 0.03 * random.generateDouble()) * h),
                  (0.07 + 0.04 * random.generateDouble()) * h, colours.pine.lighter(140));
    const qreal near = PaintRidge(painter, picture, {0.72 * h, 0.05 * h, 1.3 * w, 0.0},
                                  colours.snowNear, colours.snowNear.darker(104), random);
    // Each near pine has its own slot, 0.17 of the width apart, with a shift of at most 0.06. The
    // first lands between 0.05 and 0.11, the last between 0.90 and 0.96, so two are never closer
    // than 0.11.
    for (int i = 0; i < 6; ++i) {
        const qreal x = (0.05 + 0.17 * i + 0.06 * random.generateDouble()) * w;
        PaintPine(painter, QPointF(x, near + (0.05 + 0.1 * random.generateDouble()) * h),
                  (0.2 + 0.1 * random.generateDouble()) * h, colours.pine);
    }
    // Snow goes on last, so that flakes also fall in front of the near pines.
    PaintSnowfall(painter, picture, flakes, random);
}

void PaintAuroraCurtain(QPainter& painter, const QRectF& picture, qreal base, qreal height,
                        QColor colour, QRandomGenerator& random)
{
    // One draw per curtain shifts all three sine waves below, so curtains differ in shape while
    // each stays smooth.
    const qreal phase = random.generateDouble() * 6.28;
    // The pen of 1.6 is slightly wider than the step of 1.5, so neighbouring rays overlap and
    // leave no gaps.
    for (qreal x = 0; x < picture.width(); x += 1.5) {
        const qreal t = x / picture.width();
        // The lower edge sways by at most 0.08 of the picture's height: a base of 0.42 stays
        // between 0.34 and 0.50.
        const qreal y = base + 0.06 * picture.height() * std::sin(t * 6.0 + phase) +
                        0.02 * picture.height() * std::sin(t * 17.0 + 2 * phase);
        // Strength runs from 0 to 1 and drives both length and brightness: the weakest ray has 60
        // percent of `height` and a peak alpha of 30, the strongest full height and 80.
        const qreal strength = 0.5 + 0.5 * std::sin(t * 11.0 + phase * 3);
        const qreal top = y - height * (0.6 + 0.4 * strength);
        QLinearGradient ray(0, top, 0, y);
        QColor faint = colour, bright = colour;
        faint.setAlpha(0);
        bright.setAlpha(static_cast<int>(30 + 50 * strength));
        ray.setColorAt(0.0, faint);
        // The peak sits near the lower end, so a ray fades slowly upwards and quickly downwards.
        ray.setColorAt(0.85, bright);
        ray.setColorAt(1.0, faint);
        painter.setPen(QPen(QBrush(ray), 1.6));
        painter.drawLine(QPointF(x, top), QPointF(x, y));
    }
}

}  // namespace

void PaintWinterPines(QImage& image, QRandomGenerator& random)
{
    PaintWinter(image,
                {Hex(0xa9c2dc), Hex(0xeef2f6), Hex(0xfffaf0), Hex(0xffe8c8), Hex(0xe4ecf4),
                 Hex(0xf8fafd), Hex(0x2e5046)},
                60, random);
}

void PaintFirstSnow(QImage& image, QRandomGenerator& random)
{
    PaintWinter(image,
                {Hex(0x8a9ab8), Hex(0xe0d8e0), Hex(0xfff4e8), Hex(0xf8d0c0), Hex(0xd8dce8),
                 Hex(0xf2f4f8), Hex(0x344a44)},
                260, random);
}

void PaintRainbow(QImage& image, QRandomGenerator& random)
{
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF picture = image.rect();
    const qreal w = picture.width(), h = picture.height();
    PaintVerticalGradient(painter, QRectF(0, 0, w, 0.65 * h),
                          {{0.0, Hex(0x56667c)}, {0.6, Hex(0x9aaab8)}, {1.0, Hex(0xdfe6e0)}});
    PaintCloud(painter, QPointF(0.2 * w, 0.12 * h), 0.5 * w, Hex(0x4a5668), random);
    PaintCloud(painter, QPointF(0.75 * w, 0.08 * h), 0.45 * w, Hex(0x505c70), random);
    const QColor bands[] = {Hex(0xe04040), Hex(0xf08a30), Hex(0xf0d840), Hex(0x60c050),
                            Hex(0x4080e0), Hex(0x6040b0), Hex(0x9050c0)};
    const QPointF centre(0.62 * w, 0.95 * h);
    // The centre lines of the seven bands run from 0.72 down to 0.612 of the height. The pen is
    // 1.3 bands wide, so neighbours overlap and their half-transparent colours blend.
    const qreal outer = 0.72 * h, band = 0.018 * h;
    painter.setBrush(Qt::NoBrush);
    for (int i = 0; i < 7; ++i) {
        QColor colour = bands[i];
        colour.setAlpha(105);
        painter.setPen(QPen(colour, band * 1.3));
        const qreal r = outer - band * i;
        // Qt counts arc angles in sixteenths of a degree, so this is the upper half circle. Its
        // ends lie at 0.95 of the height, and the ridges painted next are meant to hide them.
        painter.drawArc(QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r), 0, 180 * 16);
    }
    PaintRidge(painter, picture, {0.62 * h, 0.04 * h, 1.0 * w, 0.0}, Hex(0x8ab878),
               Hex(0x6a9a58), random);
    const qreal near = PaintRidge(painter, picture, {0.78 * h, 0.05 * h, 1.3 * w, 0.0},
                                  Hex(0x6aae48), Hex(0x3e7a2c), random);
    PaintRoundTree(painter, QPointF(0.22 * w, near + 0.04 * h), 0.2 * h, Hex(0x3f7a35),
                   Hex(0x4a3828));
    // Light falling through a gap in the clouds.
    QLinearGradient shaft(0, 0, 0, h);
    shaft.setColorAt(0.0, QColor(255, 250, 220, 60));
    shaft.setColorAt(1.0, QColor(255, 250, 220, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(shaft);
    // The shaft widens from 0.08 of the width at the top to 0.20 at the bottom while its alpha
    // falls from 60 to 0.
    painter.drawPolygon(QPolygonF({QPointF(0.36 * w, 0), QPointF(0.44 * w, 0),
                                   QPointF(0.62 * w, h), QPointF(0.42 * w, h)}));
}

void PaintNorthernLights(QImage& image, QRandomGenerator& random)
{
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF picture = image.rect();
    const qreal w = picture.width(), h = picture.height();
    PaintVerticalGradient(painter, picture,
                          {{0.0, Hex(0x050d1c)}, {0.6, Hex(0x0c2436)}, {1.0, Hex(0x12344a)}});
    PaintStars(painter, QRectF(0, 0, w, 0.7 * h), 220, random);
    // The curtains are translucent and overlap, so they mix with each other and with the stars
    // behind them.
    PaintAuroraCurtain(painter, picture, 0.42 * h, 0.3 * h, Hex(0x50f0a0), random);
    PaintAuroraCurtain(painter, picture, 0.3 * h, 0.2 * h, Hex(0x60d0c0), random);
    PaintAuroraCurtain(painter, picture, 0.5 * h, 0.16 * h, Hex(0xa070e0), random);
    // The ridge follows the lights so that it stands dark before them; its returned height places
    // the pines.
    const qreal ridge = PaintRidge(painter, picture, {0.76 * h, 0.05 * h, 0.9 * w, 0.2},
                                   Hex(0x1c3040), Hex(0x0c1820), random);
    for (int i = 0; i < 16; ++i)
        PaintPine(painter, QPointF(random.generateDouble() * w, ridge + (0.05 + 0.2 * random.generateDouble()) * h),
                  (0.1 + 0.1 * random.generateDouble()) * h, Hex(0x08121a));
}
