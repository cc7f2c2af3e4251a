#include "tools/artwork/WindowArtwork.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <stdexcept>

#include "platform/ui/DialogUnits.h"
#include "resources/layouts/AdderMainLayout.h"
#include "resources/layouts/CalendarMainLayout.h"
#include "resources/layouts/OptionsLayout.h"
#include "tools/artwork/ArtStyle.h"
#include "tools/artwork/IconArtwork.h"

namespace {

// Size of the calendar's client area while the side panel is shown: the main part plus the
// 246 pixels the window grows by.
constexpr int kMainWidth = 351;
constexpr int kSidePanelOffset = kMainWidth - 10;  // where bitmap 222 is drawn
constexpr int kSidePanelWidth = 256;
constexpr int kWindowHeight = 470;
// Bitmap 226 at 1x; the Options window stretches it over its client area.
constexpr int kOptionsBackgroundWidth = 471;
constexpr int kOptionsBackgroundHeight = 247;

QRectF ControlRect(const DialogLayout& layout, int id)
{
    const DialogControl* control = layout.Find(id);
    if (control == nullptr) {
        throw std::logic_error("control missing from its layout");
    }
    return QRectF(DluRect(control->x, control->y, control->width, control->height));
}

// A picture of width x height window pixels at `scale` device pixels per window pixel; painters
// on it draw in window pixels.
QImage Canvas(int width, int height, int scale)
{
    QImage image(width * scale, height * scale, QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    image.fill(Art::kPaper);
    return image;
}

// The part of `image` under `area` (in window pixels), at the image's scale.
QImage Crop(const QImage& image, const QRect& area)
{
    const int scale = qRound(image.devicePixelRatio());
    QImage part = image.copy(QRect(area.topLeft() * scale, area.size() * scale));
    part.setDevicePixelRatio(scale);
    return part;
}

void FillPaper(QPainter& painter, const QRectF& area)
{
    QLinearGradient paper(0, 0, 0, kWindowHeight);
    paper.setColorAt(0.0, Art::kPaper);
    paper.setColorAt(1.0, Art::kPaperShade);
    painter.fillRect(area, paper);
}

// The dark mat behind a picture frame that starts at the top edge of the window.
void DrawPictureMat(QPainter& painter, const QRectF& frame, qreal windowWidth)
{
    const qreal bottom = frame.bottom() + 5;
    QLinearGradient band(0, 0, 0, bottom);
    band.setColorAt(0.0, Art::kSlate);
    band.setColorAt(1.0, Art::kSlateDeep);
    painter.setPen(Qt::NoPen);
    painter.setBrush(band);
    const QRectF mat(frame.left() - 6, -12, frame.width() + 12, bottom + 12);
    painter.drawRoundedRect(mat, 10, 10);
    painter.setBrush(QColor(0x1B, 0x24, 0x33));
    painter.drawRoundedRect(frame.adjusted(-2, -2, 2, 2), 3, 3);
    painter.setPen(QPen(Art::kAccent, 1.5));
    painter.drawLine(QPointF(mat.left() + 10, bottom + 0.75), QPointF(mat.right() - 10, bottom + 0.75));
    (void)windowWidth;
}

QRectF UnitedRect(const DialogLayout& layout, int firstId, int lastId)
{
    QRectF united;
    for (int id = firstId; id <= lastId; ++id) {
        united = united.united(ControlRect(layout, id));
    }
    return united;
}

// A small uppercase heading in slate, left-aligned in `box`.
void DrawHeading(QPainter& painter, const QRectF& box, const QString& text)
{
    QFont font = Art::SansFont(9, true);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1.0);
    painter.setFont(font);
    painter.setPen(Art::kSlateMid);
    painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, text);
}

QRectF CaptionRect(const PaintedCaption& caption)
{
    return QRectF(DluRect(caption.x, caption.y, caption.width, caption.height));
}

// The labels of the side panel's textless buttons, painted where the layout puts them (just
// above each button), with a key shape under the button itself.
void DrawSidePanelButtonLabels(QPainter& painter)
{
    const DialogLayout& layout = CalendarMainLayout::kLayout;
    for (const PaintedCaption& caption : CalendarMainLayout::kPaintedCaptions) {
        const QRectF button = ControlRect(layout, caption.buttonId);
        painter.setPen(QPen(Art::kSlateLight, 1.0));
        painter.setBrush(Art::kPaperShade);
        painter.drawRoundedRect(button.adjusted(1.5, 0.5, -1.5, -0.5), 3, 3);
        // The text may reach a pixel beyond the button on either side.
        const QRectF label = CaptionRect(caption).adjusted(-1, 0, 1, 0);
        const QString text = QString::fromUtf8(layout.Find(caption.buttonId)->text).toUpper();
        QFont font = Art::SansFont(8.5, true);
        if (QFontMetricsF(font).horizontalAdvance(text) > label.width()) {
            font = Art::SansFont(7, true);  // XYZ on a one-letter button
        }
        Art::DrawCenteredText(painter, label, text, font, Art::kInk);
    }
}

// The calendar window as it looks with the side panel shown, or without it: 222 is cut from the
// first, 216 from the second, so that the narrow window shows no edges of the side panel's cards.
QImage CalendarScene(bool withSidePanel, int scale)
{
    const DialogLayout& layout = CalendarMainLayout::kLayout;
    QImage scene = Canvas(kSidePanelOffset + kSidePanelWidth, kWindowHeight, scale);
    QPainter painter(&scene);
    Art::Smooth(painter);
    FillPaper(painter, QRectF(0, 0, kSidePanelOffset + kSidePanelWidth, kWindowHeight));

    DrawPictureMat(painter, ControlRect(layout, CalendarIds::kPictureFrame), kMainWidth);

    // Month and year fields with their spin arrows.
    const QRectF fields = ControlRect(layout, CalendarIds::kMonthField)
                              .united(ControlRect(layout, CalendarIds::kYearSpin));
    Art::DrawCard(painter, fields.adjusted(-3, -2, 3, 2), 4);

    // The month grid on a card, the weekday row tinted.
    const QRectF headers =
        UnitedRect(layout, CalendarIds::kFirstHeaderCell, CalendarIds::kLastHeaderCell);
    const QRectF days = UnitedRect(layout, CalendarIds::kFirstDayCell, CalendarIds::kLastDayCell);
    Art::DrawCard(painter, headers.united(days).adjusted(-4, -3, 4, 3), 6);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xDD, 0xE3, 0xEC));
    painter.drawRoundedRect(headers.adjusted(0, 0, 0, -1), 3, 3);

    if (!withSidePanel) return scene;

    // Side panel: the picture's texts, the telephone book, the buttons, the notes.
    Art::DrawCard(painter, ControlRect(layout, CalendarIds::kPictureTextFrame).adjusted(-3, -3, 3, 3), 6);
    const QRectF phoneList = ControlRect(layout, CalendarIds::kPhoneList);
    const QRectF infoFrame = ControlRect(layout, CalendarIds::kPictureTextFrame);
    DrawHeading(painter, QRectF(phoneList.left() + 2, infoFrame.bottom() + 3, phoneList.width(),
                                phoneList.top() - infoFrame.bottom() - 4),
                QStringLiteral("TELEPHONE BOOK"));

    QRectF buttons;
    for (int id : CalendarIds::kLetterButtons) {
        buttons = buttons.united(ControlRect(layout, id));
    }
    buttons = buttons.united(ControlRect(layout, CalendarIds::kDeleteButton))
                  .united(ControlRect(layout, CalendarIds::kAddButton));
    Art::DrawCard(painter, QRectF(buttons.left() - 3, phoneList.bottom() + 3, buttons.width() + 6,
                                  buttons.bottom() + 3 - phoneList.bottom() - 3),
                  5);
    DrawSidePanelButtonLabels(painter);

    const QRectF notesList = ControlRect(layout, CalendarIds::kNotesList);
    DrawHeading(painter, QRectF(notesList.left() + 2, buttons.bottom() + 4, 120,
                                notesList.top() - buttons.bottom() - 5),
                QStringLiteral("NOTES"));
    return scene;
}

QImage CaptionOver(const QImage& background, const QRectF& place, const QString& text,
                   int arrowDirection)
{
    QImage caption = Crop(background, QRectF(place.topLeft(), QSizeF(68, 13)).toAlignedRect());
    QPainter painter(&caption);
    Art::Smooth(painter);
    const QRectF bar(0.5, 0.5, 68 - 1.0, 13 - 1.0);
    Art::DrawCaptionBar(painter, bar, text, 8.5);
    if (arrowDirection != 0) {
        const qreal x = arrowDirection > 0 ? bar.right() - 9 : bar.left() + 9;
        const qreal y = bar.center().y();
        QPainterPath arrow;
        arrow.moveTo(x + 2.5 * arrowDirection, y);
        arrow.lineTo(x - 2.5 * arrowDirection, y - 3.5);
        arrow.lineTo(x - 2.5 * arrowDirection, y + 3.5);
        arrow.closeSubpath();
        painter.setPen(Qt::NoPen);
        painter.setBrush(Art::kAccentLight);
        painter.drawPath(arrow);
    }
    return caption;
}

const QImage& SharedCalendarScene(int scale)
{
    static const QImage oneX = CalendarScene(true, 1);
    static const QImage twoX = CalendarScene(true, 2);
    return scale == 2 ? twoX : oneX;
}

QRectF CaptionPlace(int captionId)
{
    return ControlRect(CalendarMainLayout::kLayout, captionId);
}

// The options window's client area in pixels; bitmap 226 is stretched over it.
QSizeF OptionsClientSize()
{
    return QSizeF(DluToPixelsX(OptionsLayout::kWidth), DluToPixelsY(OptionsLayout::kHeight));
}

// A program's logo: its window icon over its name on a slate tile.
QImage LogoTile(const QImage& icon, const QString& name, int scale)
{
    QImage logo = Canvas(72, 72, scale);
    QPainter painter(&logo);
    Art::Smooth(painter);
    QLinearGradient tile(0, 0, 0, 72);
    tile.setColorAt(0.0, Art::kSlate);
    tile.setColorAt(1.0, Art::kSlateDeep);
    painter.fillRect(QRectF(0, 0, 72, 72), tile);
    painter.drawImage(QPointF(14, 6), icon);
    Art::DrawCenteredText(painter, QRectF(0, 53, 72, 15), name, Art::SansFont(11, true), Qt::white);
    return logo;
}

}  // namespace

namespace CalendarArt {

QImage MainBackground(int scale)
{
    return Crop(CalendarScene(false, scale), QRect(0, 0, kMainWidth, kWindowHeight));
}

QImage SidePanelBackground(int scale)
{
    return Crop(SharedCalendarScene(scale),
                QRect(kSidePanelOffset, 0, kSidePanelWidth, kWindowHeight));
}

QImage NotesCaption(bool panelShown, int scale)
{
    return CaptionOver(SharedCalendarScene(scale), CaptionPlace(CalendarIds::kNotesCaption),
                       QStringLiteral("NOTES"), panelShown ? -1 : 1);
}

QImage OptionsCaption(int scale)
{
    return CaptionOver(SharedCalendarScene(scale), CaptionPlace(CalendarIds::kOptionsCaption),
                       QStringLiteral("OPTIONS"), 0);
}

QImage TodayCaption(int scale)
{
    return CaptionOver(SharedCalendarScene(scale), CaptionPlace(CalendarIds::kTodayCaption),
                       QStringLiteral("TODAY"), 0);
}

QImage TargetSwitch(bool phoneBookLit, int scale)
{
    const QRectF place = ControlRect(CalendarMainLayout::kLayout, CalendarIds::kTargetSwitch);
    QImage lamp = Crop(SharedCalendarScene(scale), QRectF(place.topLeft(), QSizeF(21, 97)).toAlignedRect());
    QPainter painter(&lamp);
    Art::Smooth(painter);
    const QRectF body(1.5, 0.5, 21 - 3.0, 97 - 1.0);
    QLinearGradient fill(body.topLeft(), body.topRight());
    fill.setColorAt(0.0, Art::kSlateMid);
    fill.setColorAt(1.0, Art::kSlate);
    painter.setPen(QPen(Art::kSlateDeep, 1.0));
    painter.setBrush(fill);
    painter.drawRoundedRect(body, body.width() / 2, body.width() / 2);

    const qreal cx = body.center().x();
    const qreal radius = 5.5;
    const qreal lampY[2] = {body.top() + 27, body.bottom() - 27};
    for (int i = 0; i < 2; ++i) {
        const bool lit = (i == 0) == phoneBookLit;
        const QPointF centre(cx, lampY[i]);
        if (lit) {
            QRadialGradient glow(centre, radius * 1.9);
            glow.setColorAt(0.0, QColor(0xFF, 0xD7, 0xA8));
            glow.setColorAt(0.45, Art::kAccent);
            glow.setColorAt(1.0, QColor(0xD9, 0x6A, 0x32, 0));
            painter.setPen(Qt::NoPen);
            painter.setBrush(glow);
            painter.drawEllipse(centre, radius * 1.9, radius * 1.9);
            painter.setBrush(Art::kAccent);
            painter.setPen(QPen(QColor(0xFF, 0xE2, 0xC4), 1.0));
        } else {
            painter.setBrush(Art::kSlateDeep);
            painter.setPen(QPen(Art::kSlateMid.darker(130), 1.0));
        }
        painter.drawEllipse(centre, radius, radius);
        if (lit) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(255, 255, 255, 170));
            painter.drawEllipse(centre + QPointF(-1.6, -1.8), 1.7, 1.4);
        }

        // An arrow pointing at the list the lamp stands for: up for the telephone book.
        const int direction = i == 0 ? -1 : 1;
        const qreal tipY = lampY[i] + direction * 17;
        QPainterPath arrow;
        arrow.moveTo(cx, tipY);
        arrow.lineTo(cx - 4, tipY - direction * 5);
        arrow.lineTo(cx + 4, tipY - direction * 5);
        arrow.closeSubpath();
        painter.setPen(Qt::NoPen);
        painter.setBrush(lit ? QColor(Qt::white) : Art::kSlateLight.darker(115));
        painter.drawPath(arrow);
    }
    return lamp;
}

QImage OptionsBackground(int scale)
{
    QImage image = Canvas(kOptionsBackgroundWidth, kOptionsBackgroundHeight, scale);
    QPainter painter(&image);
    Art::Smooth(painter);
    QRadialGradient field(QPointF(235.5, 110), 300);
    field.setColorAt(0.0, QColor(0xF1, 0xF2, 0xF4));
    field.setColorAt(0.55, QColor(0xE4, 0xE7, 0xEC));
    field.setColorAt(1.0, QColor(0xAE, 0xB7, 0xC4));
    painter.fillRect(QRectF(0, 0, kOptionsBackgroundWidth, kOptionsBackgroundHeight), field);

    // Drawn in the window's own pixel coordinates; the window stretches the picture to fit.
    const QSizeF client = OptionsClientSize();
    painter.scale(kOptionsBackgroundWidth / client.width(),
                  kOptionsBackgroundHeight / client.height());
    const DialogLayout& layout = OptionsLayout::kLayout;
    const QRectF grid =
        UnitedRect(layout, CalendarIds::kFirstHeaderCell, CalendarIds::kLastHeaderCell)
            .united(UnitedRect(layout, CalendarIds::kFirstDayCell, CalendarIds::kLastDayCell))
            .united(ControlRect(layout, CalendarIds::kMonthField));
    Art::DrawCard(painter, grid.adjusted(-5, -4, 2, 1), 7);
    // The picture box's rectangle includes its drop-down list; only its closed field counts.
    const QRectF pictureBox = ControlRect(layout, CalendarIds::kPictureBox);
    const QRectF preview = ControlRect(layout, CalendarIds::kPreviewFrame)
                               .united(QRectF(pictureBox.topLeft(), QSizeF(pictureBox.width(), 20)));
    Art::DrawCard(painter, preview.adjusted(-2, -4, 4, 4), 7);
    return image;
}

QImage OptionsLabel(int controlId, const char* text, int width, int scale)
{
    const QImage background = OptionsBackground(scale);
    const QSizeF client = OptionsClientSize();
    const QRectF place = ControlRect(OptionsLayout::kLayout, controlId);
    const QPointF scaled(place.left() * kOptionsBackgroundWidth / client.width(),
                         place.top() * kOptionsBackgroundHeight / client.height());
    QImage label = Crop(background, QRect(scaled.toPoint(), QSize(width, 13)));
    QPainter painter(&label);
    Art::Smooth(painter);
    Art::DrawCaptionBar(painter, QRectF(0.5, 0.5, width - 1.0, 12.0), QString::fromUtf8(text), 8.5);
    return label;
}

QImage Logo(int scale)
{
    return LogoTile(DrawCalendarWindowIcon(44, scale), QStringLiteral("Dovrin"), scale);
}

}  // namespace CalendarArt

namespace AdderArt {

QImage Background(int scale)
{
    const DialogLayout& layout = AdderMainLayout::kLayout;
    QImage image = Canvas(kMainWidth, kWindowHeight, scale);
    QPainter painter(&image);
    Art::Smooth(painter);
    FillPaper(painter, QRectF(0, 0, kMainWidth, kWindowHeight));
    DrawPictureMat(painter, ControlRect(layout, AdderIds::kPreviewFrame), kMainWidth);

    // The form on one card, from the labels' left edge to the edit fields' right edge.
    QRectF form;
    for (const DialogControl& control : layout.controls) {
        const QRectF rect(DluRect(control.x, control.y, control.width, control.height));
        if (control.id != AdderIds::kPreviewFrame && control.id != AdderIds::kAddButton &&
            control.id != AdderIds::kCloseButton) {
            form = form.united(rect);
        }
    }
    Art::DrawCard(painter, form.adjusted(-7, -4, 4, 4), 8);

    // The add and close buttons have no text: their labels sit beside them.
    for (const PaintedCaption& caption : AdderMainLayout::kPaintedCaptions) {
        Art::DrawCaptionBar(painter, CaptionRect(caption),
                            QString::fromUtf8(layout.Find(caption.buttonId)->text), 8.5);
    }
    return image;
}

QImage Logo(int scale)
{
    return LogoTile(DrawAdderWindowIcon(44, scale), QStringLiteral("Fotavel"), scale);
}

}  // namespace AdderArt
