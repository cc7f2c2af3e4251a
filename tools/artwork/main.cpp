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

constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 128};
// The sizes desktops look for in the hicolor icon theme; the scalable icon is drawn at the
// largest of them.
constexpr int kDesktopIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};
constexpr int kScalableIconSize = 256;

// A desktop icon under its theme name, drawn by one of the window icon functions.
struct DesktopIcon {
    const char* name;
    QImage (*draw)(int size);
    void (*paint)(QPainter& painter, int size);
};
const DesktopIcon kDesktopIcons[] = {
    {"dovrin", DrawCalendarWindowIcon, PaintCalendarWindowIcon},
    {"fotavel", DrawAdderWindowIcon, PaintAdderWindowIcon},
};

bool WriteCalendarBitmaps(ArtworkOutput& out)
{
    using namespace CalendarIds;
    const auto set = ArtworkSet::Calendar;
    bool ok = out.WriteBitmap(set, kMainBackgroundBitmap, CalendarArt::MainBackground());
    ok = out.WriteBitmap(set, kNotesShownCaptionBitmap, CalendarArt::NotesCaption(true)) && ok;
    ok = out.WriteBitmap(set, kNotesHiddenCaptionBitmap, CalendarArt::NotesCaption(false)) && ok;
    ok = out.WriteBitmap(set, kOptionsCaptionBitmap, CalendarArt::OptionsCaption()) && ok;
    ok = out.WriteBitmap(set, kTodayCaptionBitmap, CalendarArt::TodayCaption()) && ok;
    ok = out.WriteBitmap(set, kSidePanelBackgroundBitmap, CalendarArt::SidePanelBackground()) && ok;
    ok = out.WriteBitmap(set, kPhoneBookLampBitmap, CalendarArt::TargetSwitch(true)) && ok;
    ok = out.WriteBitmap(set, kNotesLampBitmap, CalendarArt::TargetSwitch(false)) && ok;
    ok = out.WriteBitmap(set, kOptionsBackgroundBitmap, CalendarArt::OptionsBackground()) && ok;
    ok = out.WriteBitmap(set, kClearLabelBitmap,
                         CalendarArt::OptionsLabel(kAllocateLabel, "CLEAR", 96)) && ok;
    ok = out.WriteBitmap(set, kAllocateLabelBitmap,
                         CalendarArt::OptionsLabel(kAllocateLabel, "ALLOCATE", 96)) && ok;
    ok = out.WriteBitmap(set, kAddLabelBitmap, CalendarArt::OptionsLabel(kAddPackLabel, "ADD", 96)) && ok;
    ok = out.WriteBitmap(set, kDownloadLabelBitmap,
                         CalendarArt::OptionsLabel(kDownloadLabel, "DOWNLOAD", 97)) && ok;
    ok = out.WriteBitmap(set, kLogoBitmap, CalendarArt::Logo()) && ok;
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
            ok = out.WriteDesktopIcon(name, icon.draw(size)) && ok;
        }
        ok = out.WriteScalableDesktopIcon(name, DrawScalableIcon(icon)) && ok;
    }
    return ok;
}

bool WriteAdderBitmaps(ArtworkOutput& out)
{
    bool ok = out.WriteBitmap(ArtworkSet::Adder, AdderIds::kBackgroundBitmap, AdderArt::Background());
    ok = out.WriteBitmap(ArtworkSet::Adder, AdderIds::kLogoBitmap, AdderArt::Logo()) && ok;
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
    bool ok = WriteCalendarBitmaps(out);
    ok = WriteAdderBitmaps(out) && ok;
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
