// dovrin_artwork: draws every numbered bitmap and icon of both programs and writes them, with
// the resource list artwork.qrc, into resources/artwork/ (or the folder given as argument), and
// the programs' desktop icons for the icon theme into its hicolor/ folder.
// Run it with QT_QPA_PLATFORM=offscreen; the build does not run it.

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>

#include <cstdio>

#include "resources/ResourceIds.h"
#include "tools/artwork/ArtStyle.h"
#include "tools/artwork/ArtworkOutput.h"
#include "tools/artwork/IconArtwork.h"
#include "tools/artwork/WindowArtwork.h"

namespace {

// Every size a window, a tray or a task bar asks for, and each of them doubled for 2x screens;
// each is drawn afresh at its own pixels.
constexpr int kIconSizes[] = {16, 22, 24, 32, 44, 48, 64, 96, 128, 256};
// The sizes desktops look for in the hicolor icon theme, each also in the theme's folder for 2x
// screens (<size>x<size>@2); the scalable icon is drawn at the largest of them.
constexpr int kDesktopIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};
constexpr int kScalableIconSize = 256;

// A desktop icon under its theme name, drawn by one of the window icon functions.
struct DesktopIcon {
    const char* name;
    QImage (*draw)(int size);
    void (*paint)(QPainter& painter, int size);
};
const DesktopIcon kDesktopIcons[] = {
    {"dovrin", [](int size) { return DrawCalendarWindowIcon(size); }, PaintCalendarWindowIcon},
    {"fotavel", [](int size) { return DrawAdderWindowIcon(size); }, PaintAdderWindowIcon},
};

// Every numbered bitmap with the function that draws it at a scale.
struct NumberedBitmap {
    ArtworkSet set;
    int id;
    QImage (*draw)(int scale);
};

const NumberedBitmap kBitmaps[] = {
    {ArtworkSet::Calendar, CalendarIds::kMainBackgroundBitmap, CalendarArt::MainBackground},
    {ArtworkSet::Calendar, CalendarIds::kNotesShownCaptionBitmap,
     [](int scale) { return CalendarArt::NotesCaption(true, scale); }},
    {ArtworkSet::Calendar, CalendarIds::kNotesHiddenCaptionBitmap,
     [](int scale) { return CalendarArt::NotesCaption(false, scale); }},
    {ArtworkSet::Calendar, CalendarIds::kOptionsCaptionBitmap, CalendarArt::OptionsCaption},
    {ArtworkSet::Calendar, CalendarIds::kTodayCaptionBitmap, CalendarArt::TodayCaption},
    {ArtworkSet::Calendar, CalendarIds::kSidePanelBackgroundBitmap,
     CalendarArt::SidePanelBackground},
    {ArtworkSet::Calendar, CalendarIds::kPhoneBookLampBitmap,
     [](int scale) { return CalendarArt::TargetSwitch(true, scale); }},
    {ArtworkSet::Calendar, CalendarIds::kNotesLampBitmap,
     [](int scale) { return CalendarArt::TargetSwitch(false, scale); }},
    {ArtworkSet::Calendar, CalendarIds::kOptionsBackgroundBitmap, CalendarArt::OptionsBackground},
    {ArtworkSet::Calendar, CalendarIds::kClearLabelBitmap,
     [](int scale) {
         return CalendarArt::OptionsLabel(CalendarIds::kAllocateLabel, "CLEAR", 96, scale);
     }},
    {ArtworkSet::Calendar, CalendarIds::kAllocateLabelBitmap,
     [](int scale) {
         return CalendarArt::OptionsLabel(CalendarIds::kAllocateLabel, "ALLOCATE", 96, scale);
     }},
    {ArtworkSet::Calendar, CalendarIds::kAddLabelBitmap,
     [](int scale) { return CalendarArt::OptionsLabel(CalendarIds::kAddPackLabel, "ADD", 96, scale); }},
    {ArtworkSet::Calendar, CalendarIds::kDownloadLabelBitmap,
     [](int scale) {
         return CalendarArt::OptionsLabel(CalendarIds::kDownloadLabel, "DOWNLOAD", 97, scale);
     }},
    {ArtworkSet::Calendar, CalendarIds::kLogoBitmap, CalendarArt::Logo},
    {ArtworkSet::Adder, AdderIds::kBackgroundBitmap, AdderArt::Background},
    {ArtworkSet::Adder, AdderIds::kLogoBitmap, AdderArt::Logo},
};

// Each bitmap at 1x and at 2x.
bool WriteBitmaps(ArtworkOutput& out)
{
    bool ok = true;
    for (const NumberedBitmap& bitmap : kBitmaps) {
        for (int scale : {1, 2}) {
            ok = out.WriteBitmap(bitmap.set, bitmap.id, bitmap.draw(scale)) && ok;
        }
    }
    return ok;
}

bool WriteIcons(ArtworkOutput& out)
{
    bool ok = true;
    for (int size : kIconSizes) {
        ok = out.WriteIcon(ArtworkSet::Calendar, CalendarIds::kWindowIcon,
                           DrawCalendarWindowIcon(size)) && ok;
    }
    for (int day = 1; day <= 31; ++day) {
        for (int size : kIconSizes) {
            ok = out.WriteIcon(ArtworkSet::Calendar, CalendarIds::DayIconId(day),
                               DrawDayIcon(size, day)) && ok;
        }
    }
    for (int size : kIconSizes) {
        ok = out.WriteIcon(ArtworkSet::Adder, AdderIds::kWindowIcon, DrawAdderWindowIcon(size)) && ok;
    }
    return ok;
}

QByteArray DrawScalableIcon(const DesktopIcon& icon)
{
    QByteArray svg;
    QBuffer buffer(&svg);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(QSize(kScalableIconSize, kScalableIconSize));
    generator.setViewBox(QRect(0, 0, kScalableIconSize, kScalableIconSize));
    generator.setTitle(QString::fromLatin1(icon.name));
    generator.setDescription(QStringLiteral("Drawn by tools/artwork"));
    QPainter painter(&generator);
    Art::Smooth(painter);
    icon.paint(painter, kScalableIconSize);
    painter.end();
    return svg;
}

bool WriteDesktopIcons(ArtworkOutput& out)
{
    bool ok = true;
    for (const DesktopIcon& icon : kDesktopIcons) {
        const QString name = QString::fromLatin1(icon.name);
        for (int size : kDesktopIconSizes) {
            ok = out.WriteDesktopIcon(name, size, 1, icon.draw(size)) && ok;
            ok = out.WriteDesktopIcon(name, size, 2, icon.draw(2 * size)) && ok;
        }
        ok = out.WriteScalableDesktopIcon(name, DrawScalableIcon(icon)) && ok;
    }
    return ok;
}

}  // namespace

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    if (!Art::LoadFonts()) {
        std::fprintf(stderr, "dovrin_artwork: DejaVu Sans is missing (fonts-dejavu-core)\n");
        return 1;
    }
    const QString folder =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(DOVRIN_ARTWORK_FOLDER);
    ArtworkOutput out(folder);
    bool ok = WriteBitmaps(out);
    ok = WriteIcons(out) && ok;
    ok = WriteDesktopIcons(out) && ok;
    ok = out.WriteQrc() && ok;
    if (!ok) {
        std::fprintf(stderr, "dovrin_artwork: could not write into %s\n", qPrintable(folder));
        return 1;
    }
    std::printf("dovrin_artwork: artwork written to %s\n", qPrintable(folder));
    return 0;
}
