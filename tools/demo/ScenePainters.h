#pragma once

// One painter per scene, grouped by what they show. Each paints the whole picture; `random` is
// seeded per scene so that a scene always comes out the same.

#include <QImage>
#include <QRandomGenerator>

inline QColor Hex(QRgb rgb)
{
    return QColor::fromRgb(rgb);
}

// Water: harbours, seas, shores and lakes.
void PaintHarbourDawn(QImage& image, QRandomGenerator& random);
void PaintEveningSea(QImage& image, QRandomGenerator& random);
void PaintShore(QImage& image, QRandomGenerator& random);
void PaintMountainLake(QImage& image, QRandomGenerator& random);
void PaintQuietBay(QImage& image, QRandomGenerator& random);

// Land: hills, fields, dunes, forests and snow.
void PaintHillsMorning(QImage& image, QRandomGenerator& random);
void PaintGoldenHills(QImage& image, QRandomGenerator& random);
void PaintLavenderRows(QImage& image, QRandomGenerator& random);
void PaintDunes(QImage& image, QRandomGenerator& random);
void PaintMistyForest(QImage& image, QRandomGenerator& random);
void PaintAutumnField(QImage& image, QRandomGenerator& random);
void PaintMeadowBloom(QImage& image, QRandomGenerator& random);

// Skies and weather: snow, rainbows, the night.
void PaintWinterPines(QImage& image, QRandomGenerator& random);
void PaintFirstSnow(QImage& image, QRandomGenerator& random);
void PaintRainbow(QImage& image, QRandomGenerator& random);
void PaintNorthernLights(QImage& image, QRandomGenerator& random);

// Calm compositions without a horizon, and the adder's neutral placeholder.
void PaintColourField(QImage& image, QRandomGenerator& random);
void PaintSoftLights(QImage& image, QRandomGenerator& random);
void PaintPlaceholder(QImage& image, QRandomGenerator& random);
