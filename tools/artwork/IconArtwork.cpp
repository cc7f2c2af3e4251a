/*
 * Paints the icons from proportions of their size, with minimum values that keep strips, borders
 * and lines visible when the icon is tiny. The Draw functions create a transparent image, switch
 * on smoothing and paint into it. Day icons and the calendar's window icon share DrawPage, whose
 * returned rectangle is the room left for the number or the landscape, so the page has to be drawn
 * first.
 */
#include "tools/artwork/IconArtwork.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

#include "tools/artwork/ArtStyle.h"

namespace {

// The pixel ratio lets painters keep working in icon units: size 44 at scale 2 has 88 pixels a
// side, yet its coordinates still run from 0 to 44.
QImage BlankIcon(int size, int scale = 1)
{
    QImage image(size * scale, size * scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    // A new QImage holds uninitialised pixels, which would show around the rounded corners.
    image.fill(Qt::transparent);
    return image;
}

// A page with a coloured binding strip; returns the area below the strip.
QRectF DrawPage(QPainter& painter, int size)
{
    const qreal s = size;
    // With a pen 1 wide, an inset of 0.5 puts the straight edges of a small icon exactly on whole
    // pixels. Larger icons use s / 32 for both inset and pen, so at 64 the outline covers 1 to 3.
    const qreal inset = s <= 24 ? 0.5 : s / 32.0;
    const QRectF page(inset, inset, s - 2 * inset, s - 2 * inset);
    const qreal radius = std::max(1.5, s / 9.0);
    // Rounded to whole units, at least 3: size 16 gives 4, size 32 gives 7.
    const qreal strip = std::max(3.0, std::round(s * 0.22));

    QPainterPath outline;
    outline.addRoundedRect(page, radius, radius);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Art::kCard);
    painter.drawPath(outline);

    // The strip is cut to the page's outline as a path, not by clipping: the scalable icon's
    // SVG writer ignores clip paths.
    QPainterPath stripArea;
    stripArea.addRect(QRectF(page.left(), page.top(), page.width(), strip));
    painter.setBrush(Art::kAccent);
    painter.drawPath(outline.intersected(stripArea));

    if (size >= 32) {  // binder rings only where there is room for them
        painter.setBrush(Art::kSlateDeep);
        const qreal ring = s / 22.0;
        for (qreal x : {s * 0.32, s * 0.68}) {
            painter.drawEllipse(QPointF(x, page.top() + strip * 0.5), ring, ring);
        }
    }
    // The outline comes last, since the page and strip fills would cover the inner half of its
    // line.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Art::kSlate, size <= 24 ? 1.0 : s / 32.0));
    painter.drawPath(outline);
    return QRectF(page.left(), page.top() + strip, page.width(), page.height() - strip);
}

// Fills `box` with the number as large as it goes; wide numbers are narrowed a little first.
void DrawNumber(QPainter& painter, const QRectF& box, int number)
{
    QPainterPath glyphs;
    // The size of 100 is only a reference for measuring; the path's own bounds, not the font's
    // line height, decide fit and centring.
    glyphs.addText(0, 0, Art::SansFont(100, true), QString::number(number));
    const QRectF bounds = glyphs.boundingRect();
    qreal scaleY = box.height() / bounds.height();
    qreal scaleX = scaleY;
    if (bounds.width() * scaleX > box.width()) {
        // Narrowing stops at 0.72 of the height scale, then both scales shrink together. Glyphs of
        // 120 x 75 in a 12 x 15 box start at 0.2, narrow to 0.144 (17.28 wide), and end at 0.1
        // across and about 0.139 down.
        scaleX = std::max(box.width() / bounds.width(), scaleY * 0.72);
        if (bounds.width() * scaleX > box.width()) {
            const qreal shrink = box.width() / (bounds.width() * scaleX);
            scaleX *= shrink;
            scaleY *= shrink;
        }
    }
    // QTransform applies the last call first: the glyphs' centre moves to the origin, is scaled
    // there, then moves to the box's centre.
    QTransform transform;
    transform.translate(box.center().x(), box.center().y());
    transform.scale(scaleX, scaleY);
    transform.translate(-bounds.center().x(), -bounds.center().y());
    painter.setPen(Qt::NoPen);
    painter.setBrush(Art::kSlateDeep);
    painter.drawPath(transform.map(glyphs));
}

}  // namespace

QImage DrawDayIcon(int size, int day)
{
    QImage image = BlankIcon(size);
    QPainter painter(&image);
    Art::Smooth(painter);
    const QRectF body = DrawPage(painter, size);
    const qreal s = size;
    // At size 16 the body spans 4.5 to 15.5 vertically, so a margin of 1.5 leaves the number 6 to
    // 14, on whole pixels.
    const qreal marginX = size <= 16 ? 1.0 : s * 0.09;
    const qreal marginY = size <= 16 ? 1.5 : s * 0.10;
    DrawNumber(painter, body.adjusted(marginX, marginY, -marginX, -marginY), day);
    return image;
}

QImage DrawCalendarWindowIcon(int size, int scale)
{
    QImage image = BlankIcon(size, scale);
    QPainter painter(&image);
    Art::Smooth(painter);
    // Takes the unscaled size, as the image's pixel ratio already enlarges the drawing.
    PaintCalendarWindowIcon(painter, size);
    return image;
}

QImage DrawAdderWindowIcon(int size, int scale)
{
    QImage image = BlankIcon(size, scale);
    QPainter painter(&image);
    Art::Smooth(painter);
    PaintAdderWindowIcon(painter, size);
    return image;
}

void PaintCalendarWindowIcon(QPainter& painter, int size)
{
    const QRectF body = DrawPage(painter, size);
    const qreal margin = std::max(2.0, size * 0.1);
    Art::DrawLandscape(painter, body.adjusted(margin, margin, -margin, -margin),
                       std::max(1.0, size / 24.0));
}

void PaintAdderWindowIcon(QPainter& painter, int size)
{
    const qreal s = size;

    // A photograph with a white border...
    const QRectF photo(s * 0.04, s * 0.10, s * 0.80, s * 0.70);
    painter.setPen(QPen(Art::kSlate, std::max(1.0, s / 32.0)));
    painter.setBrush(Art::kCard);
    const qreal radius = std::max(1.5, s / 14.0);
    painter.drawRoundedRect(photo, radius, radius);
    const qreal border = std::max(2.0, s * 0.07);
    Art::DrawLandscape(painter, photo.adjusted(border, border, -border, -border), radius / 2);

    // ...and a round badge with a plus that says "add".
    const QPointF centre(s * 0.72, s * 0.72);
    const qreal badge = s * 0.26;
    painter.setPen(QPen(Art::kCard, std::max(1.0, s / 24.0)));
    painter.setBrush(Art::kAccent);
    painter.drawEllipse(centre, badge, badge);
    // The arms stop at 0.55 of the radius, so that the round caps stay inside the badge.
    const qreal arm = badge * 0.55;
    painter.setPen(QPen(Qt::white, std::max(1.5, s / 12.0), Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(centre - QPointF(arm, 0), centre + QPointF(arm, 0));
    painter.drawLine(centre - QPointF(0, arm), centre + QPointF(0, arm));
}
