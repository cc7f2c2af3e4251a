/*
 * Paints three quiet demo pictures straight into an image the caller supplies: blocks of colour
 * with dissolving edges, blurred round lights, and a grey picture sign. Each painter lays a
 * vertical gradient over the whole image first and adds its shapes on top. Main shapes are placed
 * by fractions of the width and height, so the composition follows the picture's size. The first
 * two take their variation from the caller's random generator; the sign leaves it unused.
 */
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include "tools/demo/SceneElements.h"
#include "tools/demo/ScenePainters.h"

namespace {

// A field of colour whose edges dissolve into the ground around it.
void PaintSoftBlock(QPainter& painter, const QRectF& block, QColor colour)
{
    painter.setPen(Qt::NoPen);
    // Thirteen rounded rectangles are stacked from the widest inwards. The twelve outer ones are
    // nearly transparent and overlap more towards the block, so the tint builds up to about 58 per
    // cent at its edge; the last, at i = 0, is opaque and has the block's exact size.
    const int steps = 12;
    for (int i = steps; i >= 0; --i) {
        // The halo scales with the block's height: a block of 172.8 pixels (0.36 of 480) gets a
        // widest layer reaching about 25 pixels beyond each side.
        const qreal grow = i * block.height() * 0.012;
        QColor layer = colour;
        layer.setAlpha(i == 0 ? 255 : 18);
        painter.setBrush(layer);
        painter.drawRoundedRect(block.adjusted(-grow, -grow, grow, grow), 6 + grow, 6 + grow);
    }
}

}  // namespace

void PaintColourField(QImage& image, QRandomGenerator& random)
{
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF picture = image.rect();
    const qreal w = picture.width(), h = picture.height();
    PaintVerticalGradient(painter, picture, {{0.0, Hex(0x26505a)}, {1.0, Hex(0x1c3a44)}});
    PaintSoftBlock(painter, QRectF(0.1 * w, 0.08 * h, 0.8 * w, 0.36 * h), Hex(0xd8a25c));
    PaintSoftBlock(painter, QRectF(0.1 * w, 0.5 * h, 0.8 * w, 0.14 * h), Hex(0xb4604a));
    PaintSoftBlock(painter, QRectF(0.1 * w, 0.7 * h, 0.8 * w, 0.2 * h), Hex(0xe6d4b0));
    // A fine grain, so the fields read as paint rather than plastic.
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 2500; ++i) {
        painter.setBrush(random.bounded(2) ? QColor(255, 255, 255, 10) : QColor(0, 0, 0, 12));
        painter.drawRect(QRectF(random.generateDouble() * w, random.generateDouble() * h, 2, 2));
    }
}

void PaintSoftLights(QImage& image, QRandomGenerator& random)
{
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF picture = image.rect();
    const qreal w = picture.width(), h = picture.height();
    PaintVerticalGradient(painter, picture,
                          {{0.0, Hex(0x14203a)}, {0.6, Hex(0x1e4656)}, {1.0, Hex(0x2a5a5a)}});
    const QColor lights[] = {Hex(0xffd28a), Hex(0xff9a7a), Hex(0x8ad8e0), Hex(0xc8a0f0),
                             Hex(0xfff0c0)};
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 46; ++i) {
        const QPointF centre(random.generateDouble() * w, (0.1 + 0.85 * random.generateDouble()) * h);
        // Multiplying two random numbers favours small lights: the radius runs from 0.02 to 0.11
        // of the width but averages 0.0425, about 27 pixels in a picture 640 wide.
        const qreal radius = (0.02 + 0.09 * random.generateDouble() * random.generateDouble()) * w;
        QColor colour = lights[random.bounded(5)];
        QRadialGradient glow(centre, radius);
        // Faint in the middle, strongest at 85 per cent of the radius and gone at the rim, each
        // light looks like a lamp out of focus.
        colour.setAlpha(60);
        glow.setColorAt(0.0, colour);
        colour.setAlpha(90);
        glow.setColorAt(0.85, colour);
        colour.setAlpha(0);
        glow.setColorAt(1.0, colour);
        painter.setBrush(glow);
        painter.drawEllipse(centre, radius, radius);
    }
}

void PaintPlaceholder(QImage& image, QRandomGenerator&)
{
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF picture = image.rect();
    const qreal w = picture.width(), h = picture.height();
    PaintVerticalGradient(painter, picture, {{0.0, Hex(0xe8e8e6)}, {1.0, Hex(0xcfcfcc)}});
    // A framed picture sign: a sun over two hills, in a lighter and a darker grey.
    const QRectF frame(0.34 * w, 0.3 * h, 0.32 * w, 0.4 * h);
    painter.setPen(QPen(Hex(0xb0b0ac), 0.012 * h));
    painter.setBrush(Hex(0xdededb));
    painter.drawRoundedRect(frame, 0.02 * h, 0.02 * h);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Hex(0xbdbdb9));
    // Both radii come from the frame's width, which keeps the sun round.
    painter.drawEllipse(QPointF(frame.left() + 0.72 * frame.width(), frame.top() + 0.3 * frame.height()),
                        0.08 * frame.width(), 0.08 * frame.width());
    QPainterPath hills(QPointF(frame.left() + 0.08 * frame.width(), frame.bottom() - 0.1 * frame.height()));
    hills.lineTo(frame.left() + 0.38 * frame.width(), frame.top() + 0.45 * frame.height());
    hills.lineTo(frame.left() + 0.58 * frame.width(), frame.top() + 0.68 * frame.height());
    hills.lineTo(frame.left() + 0.7 * frame.width(), frame.top() + 0.56 * frame.height());
    hills.lineTo(frame.right() - 0.08 * frame.width(), frame.bottom() - 0.1 * frame.height());
    hills.closeSubpath();
    painter.drawPath(hills);
}
