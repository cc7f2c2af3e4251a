// dovrin_demo <program-folder> [--today YYYY-MM-DD]
// Lays out a program folder with pictures, texts of the day and help pages, for trying the
// calendar and the adder with DOVRIN_HOME pointing at it.
// dovrin_demo --installed-media <folder>
// Writes the media that an installation brings (texts, help pages, Default.jpg); the build
// runs it for the install rules.

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDate>
#include <cstdio>

#include "platform/base/Clock.h"
#include "tools/demo/DemoFolder.h"

namespace {

// The day the allocations are placed around: --today, else the local date.
bool ChooseToday(const QCommandLineParser& parser, const QCommandLineOption& option,
                 CalendarDateTime& today)
{
    if (!parser.isSet(option)) {
        today = LocalNow().DateOnly();
        return true;
    }
    const QDate date = QDate::fromString(parser.value(option), "yyyy-MM-dd");
    if (!date.isValid()) return false;
    today = CalendarDateTime::FromParts(date.year(), date.month(), date.day());
    return today.IsValid();
}

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Lays out a Dovrin program folder: Media/Stills with allocated pictures, Media/Text with "
        "366 texts of the day, Media/Html with the help pages and Media/New Stills for the adder. "
        "Stills, Text, Html and New Stills are written afresh; Dovrin.db and anything else in "
        "the folder stay.");
    parser.addHelpOption();
    parser.addPositionalArgument("program-folder", "The folder to lay out (made if missing).");
    const QCommandLineOption todayOption(
        "today", "Place the allocations around this day instead of the local date.", "YYYY-MM-DD");
    parser.addOption(todayOption);
    const QCommandLineOption installedOption(
        "installed-media",
        "Write only the media an installation brings into the folder: the texts of the day, the "
        "help pages and Media/New Stills/Default.jpg.");
    parser.addOption(installedOption);
    parser.process(app);

    const QStringList folders = parser.positionalArguments();
    if (folders.size() != 1) {
        std::fprintf(stderr, "%s\n", qPrintable(parser.helpText()));
        return 2;
    }
    if (parser.isSet(installedOption)) {
        const DemoFolderResult result = LayOutInstalledMedia(folders.first());
        if (!result.ok) {
            std::fprintf(stderr, "dovrin_demo: %s\n", qPrintable(result.error));
            return 1;
        }
        return 0;
    }
    CalendarDateTime today;
    if (!ChooseToday(parser, todayOption, today)) {
        std::fprintf(stderr, "dovrin_demo: --today wants a date as YYYY-MM-DD, not \"%s\"\n",
                     qPrintable(parser.value(todayOption)));
        return 2;
    }
    const DemoFolderResult result = LayOutDemoFolder(folders.first(), today);
    if (!result.ok) {
        std::fprintf(stderr, "dovrin_demo: %s\n", qPrintable(result.error));
        return 1;
    }
    std::printf("Laid out %s: %d pictures, %d texts of the day, help pages.\n",
                qPrintable(folders.first()), result.stills, result.texts);
    return 0;
}
