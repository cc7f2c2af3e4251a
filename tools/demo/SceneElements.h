#pragma once

// The brushes of the demo painter: skies, suns, hills, water and the small things that stand in
// a landscape. Every element paints onto a picture of any size; sizes and positions are given in
// fractions of the picture where that keeps a scene readable at 640 x 480 and 320 x 240 alike.

#include <QColor>
#include <QPainter>
#include <QPointF>
#include <QRandomGenerator>
#include <QRectF>
#include <initializer_list>
#include <utility>

using ColourStops = std::initializer_list<std::pair<qreal, QColor>>;

// A vertical gradient over the area, stops from its top (0) to its bottom (1).
void PaintVerticalGradient(QPainter& painter, const QRectF& area, ColourStops stops);

// A sun or moon: a soft glow of `glowRadius` fading out, and a disc of `radius`.
void PaintSun(QPainter& painter, QPointF centre, qreal radius, qreal glowRadius, QColor core,
              QColor glow);

// A soft, flat-bottomed cloud of about `width` made of overlapping puffs.
void PaintCloud(QPainter& painter, QPointF centre, qreal width, QColor colour,
                QRandomGenerator& random);

// Small points of light scattered over the area, brighter and fewer towards its bottom.
void PaintStars(QPainter& painter, const QRectF& area, int count, QRandomGenerator& random);

struct RidgeShape {
    qreal baseY;      // mean height of the ridge line, in pixels from the top
    qreal amplitude;  // how far it rises and falls
    qreal waveLength; // the longest swell, in pixels
    qreal roughness;  // 0 for smooth hills, up to 1 for jagged mountains
};

// A band of land from a ridge line down to the bottom of the picture, filled with a gradient
// from `top` at the ridge to `bottom`; returns the ridge height at x = width / 2.
qreal PaintRidge(QPainter& painter, const QRectF& picture, const RidgeShape& shape, QColor top,
                 QColor bottom, QRandomGenerator& random);

// Water from `area.top()` (the horizon) down: a gradient and faint ripple lines.
void PaintWater(QPainter& painter, const QRectF& area, QColor horizon, QColor near,
                QRandomGenerator& random);

// The shimmer of a low sun on water: short strokes below it, wider and fainter towards the
// viewer.
void PaintReflection(QPainter& painter, const QRectF& water, qreal x, QColor colour,
                     QRandomGenerator& random);

// A band of mist that fades in and out vertically.
void PaintMist(QPainter& painter, const QRectF& band, QColor colour);

void PaintPine(QPainter& painter, QPointF base, qreal height, QColor colour);
void PaintRoundTree(QPainter& painter, QPointF base, qreal height, QColor crown, QColor trunk);
void PaintBoat(QPainter& painter, QPointF waterline, qreal size, QColor colour);
void PaintBird(QPainter& painter, QPointF centre, qreal span, QColor colour);

// A gentle darkening towards the corners, as an old lens gives it.
void PaintVignette(QPainter& painter, const QRectF& picture, qreal strength);
