/*
 * Paints one scene into a new image: the scene value picks a painter function, a generator seeded
 * from that same value feeds it, and a vignette finishes the picture. Since the seed includes the
 * enumerator's number, reordering the Scene list changes the random details of the scenes that
 * move.
 */
#include "tools/demo/DemoScenes.h"

#include <QPainter>

#include "tools/demo/SceneElements.h"
#include "tools/demo/ScenePainters.h"

namespace {

using ScenePainter = void (*)(QImage&, QRandomGenerator&);

ScenePainter PainterFor(Scene scene)
{
    // Without a default label the compiler can warn when a new scene has no case here.
    switch (scene) {
    case Scene::HarbourDawn: return PaintHarbourDawn;
    case Scene::HillsMorning: return PaintHillsMorning;
    case Scene::LavenderRows: return PaintLavenderRows;
    case Scene::MountainLake: return PaintMountainLake;
    case Scene::EveningSea: return PaintEveningSea;
    case Scene::NorthernLights: return PaintNorthernLights;
    case Scene::Dunes: return PaintDunes;
    case Scene::WinterPines: return PaintWinterPines;
    case Scene::MistyForest: return PaintMistyForest;
    case Scene::Shore: return PaintShore;
    case Scene::ColourField: return PaintColourField;
    case Scene::SoftLights: return PaintSoftLights;
    case Scene::AutumnField: return PaintAutumnField;
    case Scene::Rainbow: return PaintRainbow;
    case Scene::MeadowBloom: return PaintMeadowBloom;
    case Scene::QuietBay: return PaintQuietBay;
    case Scene::GoldenHills: return PaintGoldenHills;
    case Scene::FirstSnow: return PaintFirstSnow;
    case Scene::Placeholder: return PaintPlaceholder;
    }
    return PaintPlaceholder;
}

}  // namespace

QImage PaintScene(Scene scene, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels.
    image.fill(Qt::white);
    // One fixed seed per scene: the demo folder comes out the same on every run.
    QRandomGenerator random(0x5eed0000u + static_cast<quint32>(scene));
    PainterFor(scene)(image, random);
    if (scene != Scene::Placeholder) {
        // Qt allows one active painter per image, so this waits until the scene painter has
        // returned.
        QPainter painter(&image);
        PaintVignette(painter, image.rect(), 0.28);
    }
    return image;
}
