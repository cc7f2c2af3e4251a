#pragma once

// The pictures of the demo folder, drawn from code: quiet landscapes, skies and a few calm
// abstract compositions. The same scene at the same size always gives the same picture.

#include <QImage>
#include <QSize>

enum class Scene {
    HarbourDawn,
    HillsMorning,
    LavenderRows,
    MountainLake,
    EveningSea,
    NorthernLights,
    Dunes,
    WinterPines,
    MistyForest,
    Shore,
    ColourField,
    SoftLights,
    AutumnField,
    Rainbow,
    MeadowBloom,
    QuietBay,
    GoldenHills,
    FirstSnow,
    Placeholder,  // the adder's neutral preview picture
};

QImage PaintScene(Scene scene, QSize size);
