// dovrin_artwork: draws every numbered bitmap and icon of both programs and writes them, with
// the resource list artwork.qrc, into resources/artwork/ (or the folder given as argument).
// Run it with QT_QPA_PLATFORM=offscreen; the build does not run it.

#include <QGuiApplication>
#include <QImage>

#include <cstdio>

#include "resources/ResourceIds.h"
#include "tools/artwork/ArtStyle.h"
#include "tools/artwork/ArtworkOutput.h"
#include "tools/artwork/IconArtwork.h"
#include "tools/artwork/WindowArtwork.h"

namespace {

constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 128};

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
    ok = out.WriteQrc() && ok;
    if (!ok) {
        std::fprintf(stderr, "dovrin_artwork: could not write into %s\n", qPrintable(folder));
        return 1;
    }
    std::printf("dovrin_artwork: artwork written to %s\n", qPrintable(folder));
    return 0;
}
