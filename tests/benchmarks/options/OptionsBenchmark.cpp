// The Options window on a month with 31 day allocations of distinct 4000 x 3000 JPEGs, measured
// in one run on the same files against baselines:
//   thumbnails   window opened until every thumbnail of the month is drawn (cold cache), for
//                files without and with EXIF thumbnails, against 31 libjpeg decodes at 1/8
//                scale one after the other;
//   repaint      a whole repaint of the same month afterwards, against the first;
//   first frame  opening until the window's first frame is painted, against opening it with
//                an empty allocation list.
// Times are medians of several runs; the files are in the page cache for all of them.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "calendar/core/datafile/CalendarData.h"
#include "calendar/ui/options/COptionsDialog.h"
#include "platform/base/Clock.h"
#include "platform/base/SecondsTime.h"
#include "shared/imaging/CPicturePanel.h"
#include "tests/benchmarks/support/BenchmarkTiming.h"
#include "tests/benchmarks/support/PhotoLikeJpeg.h"
#include "tests/calendar/ui/options/ExifTestPictures.h"
#include "tests/support/core/ScopedClockOverride.h"

namespace {

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;
constexpr int kDays = 31;
constexpr int kRuns = 3;

// Two program folders with one picture per day of March 2001: in one each picture is allocated
// to its day, in the other the same files carry no allocation.
class Month {
public:
    Month(const QString& folder, bool withExif)
        : allocatedFolders_(ProgramFolders::Below((folder + "/allocated").toStdString())),
          unallocatedFolders_(ProgramFolders::Below((folder + "/unallocated").toStdString())),
          allocated_(allocatedFolders_),
          unallocated_(unallocatedFolders_)
    {
        QDir().mkpath(QString::fromStdString(allocatedFolders_.stills));
        QDir().mkpath(QString::fromStdString(unallocatedFolders_.stills));
        for (int day = 1; day <= kDays; ++day) {
            const std::vector<unsigned char> jpeg =
                PhotoLikeJpeg(kWidth, kHeight, static_cast<unsigned>(day));
            QByteArray bytes(reinterpret_cast<const char*>(jpeg.data()),
                             static_cast<qsizetype>(jpeg.size()));
            if (withExif) {
                bytes = options_test::WithApp1(
                    bytes, options_test::ExifBlockWithThumbnail(options_test::JpegBytes(
                               QImage(160, 120, QImage::Format_RGB32))));
            }
            const std::string title = "^Day " + std::to_string(day) + "^^^";
            const std::string path = allocatedFolders_.stills + title + "2" +
                                     std::to_string(*SecondsFromLocal(2001, 3, day)) + "^0";
            QFile file(QString::fromStdString(path));
            file.open(QIODevice::WriteOnly);
            file.write(bytes);
            file.close();
            std::filesystem::create_hard_link(path, unallocatedFolders_.stills + title + "3^0");
            paths_.push_back(path);
        }
        allocated_.Load();
        unallocated_.Load();
    }

    // The window as the main window makes it, on the allocated pictures or on the same pictures
    // without allocations.
    std::unique_ptr<COptionsDialog> Window(bool withAllocations)
    {
        return std::make_unique<COptionsDialog>(withAllocations ? allocated_ : unallocated_,
                                                QString());
    }
    const std::vector<std::string>& Paths() const { return paths_; }

private:
    ProgramFolders allocatedFolders_;
    ProgramFolders unallocatedFolders_;
    CalendarData allocated_;
    CalendarData unallocated_;
    std::vector<std::string> paths_;
};

void WaitForThumbnails(COptionsDialog& window)
{
    // As the window's event loop runs: asleep until the next result arrives.
    while (window.ThumbnailsLoading()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

struct MonthTimes {
    double allDrawn;
    double repaint;
};

MonthTimes TimeMonth(Month& month)
{
    std::vector<double> drawn, repaint;
    for (int run = 0; run < kRuns; ++run) {
        std::unique_ptr<COptionsDialog> window = month.Window(true);
        drawn.push_back(Milliseconds([&] {
            window->open();
            window->grab();
            WaitForThumbnails(*window);
            window->grab();
        }));
        repaint.push_back(Milliseconds([&] { window->grab(); }));
        window->reject();
    }
    return {Median(drawn), Median(repaint)};
}

double TimeFirstFrame(Month& month, bool withAllocations)
{
    std::vector<double> times;
    for (int run = 0; run < kRuns; ++run) {
        std::unique_ptr<COptionsDialog> window = month.Window(withAllocations);
        times.push_back(Milliseconds([&] {
            window->open();
            window->grab();
        }));
        WaitForThumbnails(*window);
        window->reject();
    }
    return Median(times);
}

}  // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("TZ", "UTC", 1);
    QApplication application(argc, argv);
    const std::int64_t noon = *SecondsFromLocal(2001, 3, 15, 12);
    const ScopedClockOverride clock(noon);

    QTemporaryDir folder;
    std::printf("Writing %d pictures of %d x %d, twice ...\n", kDays, kWidth, kHeight);
    Month plain(folder.path() + "/plain", false);
    Month exif(folder.path() + "/exif", true);

    // The baseline before and after the window's runs, so that a change in the machine's load
    // during the run weighs on both sides.
    std::vector<double> baseline;
    const auto runBaseline = [&] {
        for (int run = 0; run < kRuns; ++run) {
            baseline.push_back(Milliseconds([&] {
                for (const std::string& path : plain.Paths()) DecodeEighth(path);
            }));
        }
    };
    runBaseline();
    const MonthTimes plainTimes = TimeMonth(plain);
    const MonthTimes exifTimes = TimeMonth(exif);
    const double firstFrame = TimeFirstFrame(plain, true);
    const double emptyFrame = TimeFirstFrame(plain, false);
    runBaseline();
    const double floor = Median(baseline);

    std::printf("31 libjpeg decodes at 1/8, one after the other   %8.1f ms\n", floor);
    std::printf("all thumbnails drawn, no EXIF thumbnails         %8.1f ms  %.2fx  (aim <= 0.7x)\n",
                plainTimes.allDrawn, plainTimes.allDrawn / floor);
    std::printf("all thumbnails drawn, EXIF thumbnails            %8.1f ms  %.2fx  (aim <= 0.1x)\n",
                exifTimes.allDrawn, exifTimes.allDrawn / floor);
    std::printf("repaint of the same month                        %8.1f ms  %.3fx of the first "
                "(aim <= 0.05x)\n",
                plainTimes.repaint, plainTimes.repaint / plainTimes.allDrawn);
    std::printf("first frame, empty allocation list               %8.1f ms\n", emptyFrame);
    std::printf("first frame, 31 day allocations                  %8.1f ms  %.2fx  (aim <= 1.2x)\n",
                firstFrame, firstFrame / emptyFrame);
    return 0;
}
