// Start-up of `dovrin` up to its first painted window. The program reports its first paint on
// standard output and quits when DOVRIN_REPORT_FIRST_PAINT=quit
// (calendar/ui/mainwindow/FirstPaintReport.h); a start is timed from the process start to that
// line, and its peak resident memory and processor time are read when it has ended. Runs that
// are compared alternate, so both sides see the same machine load; medians and ratios are
// printed. Sections:
//   bare   the calendar on the demo folder (tools/demo) against the least Qt Widgets program
//          that paints a window of the same size and quits the same way (BareWindow.cpp)
//   large  a program folder with 10,000 stills, 5,000 allocations and 5,000 telephone entries
//          against an empty one
//   open   the first opening of the Options window and of the side panel after the start, each
//          in a fresh process, and the resident memory and heap in use over 30 simulated days
//          in the tray (WindowProbe.cpp)
//   panel  the side panel's changes to a large telephone book (SidePanelBenchmark.cpp)
//
// Usage: startup_benchmark [pairs] [sections]   (default 15 pairs; sections as a comma list,
// default all)

#include <QDir>
#include <QFile>
#include <QApplication>
#include <QImage>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "calendar/core/datafile/DataFile.h"
#include "platform/base/SecondsTime.h"
#include "platform/ui/DialogUnits.h"
#include "resources/layouts/CalendarMainLayout.h"
#include "tests/benchmarks/startup/ChildStart.h"
#include "tests/benchmarks/startup/SidePanelBenchmark.h"
#include "tests/benchmarks/support/BenchmarkTiming.h"

namespace {

constexpr int kAllocatedStills = 5000;
constexpr int kUnallocatedStills = 5000;
constexpr int kTelephoneEntries = 5000;

std::string Seconds(const CalendarDateTime& day)
{
    return std::to_string(SecondsFromLocal(day.Year(), day.Month(), day.Day()).value());
}

CalendarDateTime DayNumber(int index)
{
    // Consecutive days from 1 January 2000.
    return CalendarDateTime(CalendarDateTime::FromParts(2000, 1, 1).Value() + index,
                            CalendarDateTime::Status::Valid);
}

// Every still is a hard link to one small JPEG: the scan reads names, and only the picture of
// the day is decoded.
bool FillStills(const std::filesystem::path& stills, DataFileContent& content)
{
    const std::filesystem::path source = stills / "source.jpg";
    QImage picture(320, 240, QImage::Format_RGB32);
    picture.fill(QColor(40, 90, 160));
    if (!picture.save(QString::fromStdString(source.string()), "JPG")) return false;
    std::error_code error;
    for (int i = 0; i < kAllocatedStills + kUnallocatedStills; ++i) {
        const std::string title = "Still " + std::to_string(i);
        std::string name;
        if (i < kAllocatedStills) {
            const CalendarDateTime day = DayNumber(i);
            name = "^" + title + "^Picture number " + std::to_string(i) + "^www.example.org^2" +
                   Seconds(day) + "^0";
            content.allocations.Append(
                {day, day, AllocationKind::Day, title, AllocationState::FromPicture});
        } else {
            name = "^" + title + "^Picture number " + std::to_string(i) + "^www.example.org^3^0";
        }
        std::filesystem::create_hard_link(source, stills / name, error);
        if (error) return false;
    }
    std::filesystem::remove(source);
    return true;
}

bool MakeLargeFolder(const QString& program)
{
    const std::filesystem::path root = program.toStdString();
    std::filesystem::create_directories(root / "Media" / "Stills");
    DataFileContent content;
    if (!FillStills(root / "Media" / "Stills", content)) return false;
    for (int i = 0; i < kTelephoneEntries; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "Person %05d", i);
        content.names.emplace_back(name);
        content.numbers.push_back("555-" + std::to_string(10000 + i));
    }
    return static_cast<bool>(SaveDataFile((root / "Dovrin.db").string(), content));
}

// The bare window reads none of it but the runtime folder and the platform.
std::vector<std::string> StartEnvironment(const QString& home, const QString& runtime)
{
    return {"DOVRIN_HOME=" + home.toStdString(), "XDG_RUNTIME_DIR=" + runtime.toStdString(),
            "QT_QPA_PLATFORM=offscreen", "DOVRIN_REPORT_FIRST_PAINT=quit"};
}

// One start of the calendar up to its first paint; fails the benchmark when the line never
// came.
ChildStart StartCalendar(const QString& home, const QString& runtime)
{
    ChildStart start = RunChild(DOVRIN_PROGRAM, {}, StartEnvironment(home, runtime));
    if (start.firstPaintMs < 0) {
        std::fprintf(stderr, "startup_benchmark: a start did not report its first paint\n");
        std::exit(1);
    }
    return start;
}

// The calendar's client size as "WIDTHxHEIGHT", from its layout.
std::string CalendarWindowSize()
{
    const QSize size =
        DluRect(0, 0, CalendarMainLayout::kLayout.width, CalendarMainLayout::kLayout.height).size();
    return std::to_string(size.width()) + "x" + std::to_string(size.height());
}

struct StartFigures {
    std::vector<double> ms, cpuMs, peakMiB;
    void Add(const ChildStart& start)
    {
        ms.push_back(start.firstPaintMs);
        cpuMs.push_back(start.cpuMs);
        peakMiB.push_back(start.peakResidentMiB);
    }
};

// The demo tool's program folder (tools/demo) in `folder`; ends the benchmark when it fails.
void LayOutDemoFolder(const QTemporaryDir& folder)
{
    if (RunChild(DOVRIN_DEMO_TOOL, {folder.path().toStdString()}, {}).exitStatus != 0) {
        std::fprintf(stderr, "startup_benchmark: dovrin_demo could not lay out its folder\n");
        std::exit(1);
    }
}

// The calendar on the demo folder against the bare Qt window, in pairs.
void CompareWithBareWindow(int pairs, const QString& runtime)
{
    QTemporaryDir demo;
    LayOutDemoFolder(demo);
    const std::string size = CalendarWindowSize();
    StartFigures calendar, bare;
    for (int pair = -1; pair < pairs; ++pair) {  // pair -1 warms the caches up
        const ChildStart bareStart =
            RunChild(DOVRIN_BARE_WINDOW, {size}, StartEnvironment(QString(), runtime));
        const ChildStart calendarStart = StartCalendar(demo.path(), runtime);
        if (bareStart.firstPaintMs < 0) {
            std::fprintf(stderr, "startup_benchmark: the bare window did not paint\n");
            std::exit(1);
        }
        if (pair < 0) continue;
        bare.Add(bareStart);
        calendar.Add(calendarStart);
    }
    std::printf("start-up to first paint, demo folder against a bare Qt window of %s, "
                "median of %d pairs\n",
                size.c_str(), pairs);
    const auto row = [](const char* what, const std::vector<double>& mine,
                        const std::vector<double>& baseline, const char* unit) {
        const double m = Median(mine), b = Median(baseline);
        std::printf("  %-26s %8.1f %s against %8.1f %s  %.2fx\n", what, m, unit, b, unit, m / b);
    };
    row("time to first paint", calendar.ms, bare.ms, "ms ");
    row("processor time", calendar.cpuMs, bare.cpuMs, "ms ");
    row("peak resident memory", calendar.peakMiB, bare.peakMiB, "MiB");
    std::printf("  (aim: time and memory at most 1.3x)\n");
}

// The large folder against an empty one.
void CompareFolderSizes(int runs, const QString& runtime)
{
    QTemporaryDir empty, large;
    if (!MakeLargeFolder(large.path())) {
        std::fprintf(stderr, "startup_benchmark: could not lay out the large program folder\n");
        std::exit(1);
    }
    std::vector<double> emptyTimes, largeTimes;
    for (int run = -1; run < runs; ++run) {  // run -1 warms the caches up
        // The large folder's data file is written back by every run; it stays the same.
        const double emptyMs = StartCalendar(empty.path(), runtime).firstPaintMs;
        const double largeMs = StartCalendar(large.path(), runtime).firstPaintMs;
        QFile::remove(QDir(empty.path()).filePath("Dovrin.db"));
        if (run < 0) continue;
        emptyTimes.push_back(emptyMs);
        largeTimes.push_back(largeMs);
    }
    const double emptyMedian = Median(emptyTimes), largeMedian = Median(largeTimes);
    std::printf("start-up to first paint, median of %d runs\n", runs);
    std::printf("  empty program folder:                      %8.1f ms\n", emptyMedian);
    std::printf("  10,000 stills, 5,000 allocations and phones: %6.1f ms\n", largeMedian);
    std::printf("  ratio: %.2fx (aim: 1.5x or less)\n", largeMedian / emptyMedian);
}

// The value after `name ` on the first line of the probe's output that starts with it.
std::optional<double> ProbeValue(const std::string& output, const std::string& name)
{
    const std::size_t at = output.find(name + " ");
    if (at == std::string::npos || (at > 0 && output[at - 1] != '\n')) return std::nullopt;
    return std::atof(output.c_str() + at + name.size() + 1);
}

ChildStart RunProbe(const QString& home, const std::vector<std::string>& arguments)
{
    ChildStart run = RunChild(DOVRIN_WINDOW_PROBE, arguments, {"DOVRIN_HOME=" + home.toStdString()});
    if (run.exitStatus != 0) {
        std::fprintf(stderr, "startup_benchmark: startup_window_probe %s failed\n",
                     arguments.front().c_str());
        std::exit(1);
    }
    return run;
}

// The first opening of the Options window and of the side panel, each in a fresh process on the
// demo folder; then the demo folder's calendar 30 days in the tray.
void TimeFirstOpeningsAndTray(int runs)
{
    QTemporaryDir demo;
    LayOutDemoFolder(demo);
    std::vector<double> options, sidePanel;
    for (int run = -1; run < runs; ++run) {
        const double optionsMs = *ProbeValue(RunProbe(demo.path(), {"options"}).output,
                                             "first-open-ms");
        const double panelMs = *ProbeValue(RunProbe(demo.path(), {"sidepanel"}).output,
                                           "first-open-ms");
        if (run < 0) continue;
        options.push_back(optionsMs);
        sidePanel.push_back(panelMs);
    }
    std::printf("first opening after the start, demo folder, median of %d runs\n", runs);
    std::printf("  Options window to its first frame  %8.1f ms\n", Median(options));
    std::printf("  side panel to the widened window   %8.1f ms\n", Median(sidePanel));

    constexpr int kDays = 30;
    const std::string tray = RunProbe(demo.path(), {"tray", std::to_string(kDays)}).output;
    const std::string last = "day " + std::to_string(kDays);
    const auto value = [&tray](const std::string& name) {
        return ProbeValue(tray, name).value_or(-1);
    };
    std::printf("%d days hidden in the tray, hourly clock steps with the window's timers "
                "(%d timed pictures)\n",
                kDays, static_cast<int>(value("picture-timers-fired")));
    std::printf("  resident memory  day 1 %8.2f MiB  day %d %8.2f MiB  (%+.2f MiB)\n",
                value("day 1 resident-mib"), kDays, value(last + " resident-mib"),
                value(last + " resident-mib") - value("day 1 resident-mib"));
    std::printf("  heap in use      day 1 %8.3f MiB  day %d %8.3f MiB  (%+.3f MiB)\n",
                value("day 1 heap-mib"), kDays, value(last + " heap-mib"),
                value(last + " heap-mib") - value("day 1 heap-mib"));
    std::printf("  (aim: no growth)\n");
}

// Which sections to run: all, or those named in a comma list.
bool Wanted(const std::string& sections, const char* name)
{
    return sections.empty() || ("," + sections + ",").find(std::string(",") + name + ",") !=
                                   std::string::npos;
}

}  // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    const std::string sections = argc > 2 ? argv[2] : "";
    QTemporaryDir runtime;
    if (Wanted(sections, "bare")) CompareWithBareWindow(runs, runtime.path());
    if (Wanted(sections, "large")) CompareFolderSizes(std::max(7, runs / 2), runtime.path());
    if (Wanted(sections, "open")) TimeFirstOpeningsAndTray(std::max(7, runs / 2));
    return Wanted(sections, "panel") ? RunSidePanelBenchmark(std::max(runs, 21)) : 0;
}
