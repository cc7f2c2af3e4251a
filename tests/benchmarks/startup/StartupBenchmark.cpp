// Start-up time of `dovrin` up to its first painted window, on a program folder with 10,000
// stills, 5,000 allocations and 5,000 telephone entries, against the same program on an empty
// program folder. The program reports its first paint on standard output and quits when
// DOVRIN_REPORT_FIRST_PAINT=quit (calendar/ui/mainwindow/FirstPaintReport.h); a start is timed
// from the process start to that line. The runs alternate between the two folders, so both see
// the same machine load; the medians and their ratio are printed. The same run then times the
// side panel's changes to a large telephone book (SidePanelBenchmark.cpp).
//
// Usage: startup_benchmark [runs]   (default 7 runs per folder, after one warm-up each)

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QApplication>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "calendar/core/datafile/DataFile.h"
#include "platform/base/SecondsTime.h"
#include "tests/benchmarks/startup/SidePanelBenchmark.h"
#include "tests/benchmarks/support/BenchmarkTiming.h"

namespace {

constexpr int kAllocatedStills = 5000;
constexpr int kUnallocatedStills = 5000;
constexpr int kTelephoneEntries = 5000;
constexpr int kTimeoutMs = 120000;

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

// Milliseconds from the start to the first-paint line; negative on failure.
double TimeOneStart(const QString& program, const QString& home, const QString& runtime)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DOVRIN_HOME", home);
    environment.insert("XDG_RUNTIME_DIR", runtime);
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("DOVRIN_REPORT_FIRST_PAINT", "quit");
    QProcess process;
    process.setProcessEnvironment(environment);
    QElapsedTimer clock;
    clock.start();
    process.start(program, {});
    QByteArray output;
    double elapsed = -1;
    while (process.waitForReadyRead(kTimeoutMs)) {
        output += process.readAllStandardOutput();
        if (output.contains("dovrin: first paint")) {
            elapsed = static_cast<double>(clock.nsecsElapsed()) / 1e6;
            break;
        }
    }
    if (!process.waitForFinished(kTimeoutMs)) process.kill();
    return elapsed;
}


}  // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    const QString program = QStringLiteral(DOVRIN_PROGRAM);

    QTemporaryDir empty, large, runtime;
    if (!MakeLargeFolder(large.path())) {
        std::fprintf(stderr, "startup_benchmark: could not lay out the large program folder\n");
        return 1;
    }
    std::vector<double> emptyTimes, largeTimes;
    for (int run = -1; run < runs; ++run) {  // run -1 warms the caches up
        // The large folder's data file is written back by every run; it stays the same.
        const double emptyMs = TimeOneStart(program, empty.path(), runtime.path());
        const double largeMs = TimeOneStart(program, large.path(), runtime.path());
        QFile::remove(QDir(empty.path()).filePath("Dovrin.db"));
        if (emptyMs < 0 || largeMs < 0) {
            std::fprintf(stderr, "startup_benchmark: a start did not report its first paint\n");
            return 1;
        }
        if (run < 0) continue;
        emptyTimes.push_back(emptyMs);
        largeTimes.push_back(largeMs);
    }
    const double emptyMedian = Median(emptyTimes), largeMedian = Median(largeTimes);
    std::printf("start-up to first paint, median of %d runs\n", runs);
    std::printf("  empty program folder:                      %8.1f ms\n", emptyMedian);
    std::printf("  10,000 stills, 5,000 allocations and phones: %6.1f ms\n", largeMedian);
    std::printf("  ratio: %.2fx (aim: 1.5x or less)\n", largeMedian / emptyMedian);
    return RunSidePanelBenchmark(std::max(runs, 21));
}
