// Showing a camera-sized picture in the picture frame, measured against two baselines on the
// same files in one run:
//   panel      CPicturePanel told the frame size: scaled decoding, then drawing into the frame;
//   djpeg 1/8  plain libjpeg decoding the same file at 1/8 scale into memory (the floor);
//   full+draw  the panel without a frame size: full-size decoding, then the stretch.
// Time is the median of several runs; memory is the peak resident memory a fresh child
// process adds while it shows the picture once. Then a repaint of the frame with no new load,
// against drawing the same decoded image with QPainter directly (the floor of a repaint).

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QString>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "shared/imaging/CPicturePanel.h"
#include "tests/benchmarks/support/BenchmarkTiming.h"
#include "tests/benchmarks/support/PhotoLikeJpeg.h"

namespace {

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;
const QSize kFrameClient(334, 254);  // a 330 x 250 picture area inside the 2-pixel border
constexpr int kRuns = 7;

// The camera-like file, written where the benchmark reads it.
void WritePhotoLikeJpeg(const std::string& path, bool progressive)
{
    const std::vector<unsigned char> bytes = PhotoLikeJpeg(kWidth, kHeight, 42, progressive);
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    if (!file) std::exit(2);
}

void ShowInPanel(const std::string& path, bool tellFrameSize)
{
    CPicturePanel panel;
    if (tellFrameSize) panel.SetTargetSize(kFrameClient);
    if (!panel.Load(QString::fromStdString(path)) || panel.IsEmpty()) std::exit(3);
    QImage window(kFrameClient, QImage::Format_RGB32);
    QPainter painter(&window);
    panel.Draw(painter, QRect(QPoint(0, 0), kFrameClient));
}

// Repaints of one loaded panel, and of the image it holds drawn by hand the same way; the
// microseconds of one repaint, median of several rounds.
constexpr int kRepaints = 200;

double RepaintMicroseconds(const std::function<void(QPainter&)>& paint)
{
    QImage window(kFrameClient, QImage::Format_RGB32);
    std::vector<double> rounds;
    for (int round = 0; round < kRuns; ++round) {
        QPainter painter(&window);
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kRepaints; ++i) paint(painter);
        rounds.push_back(std::chrono::duration<double, std::micro>(
                             std::chrono::steady_clock::now() - start)
                             .count() /
                         kRepaints);
    }
    std::nth_element(rounds.begin(), rounds.begin() + kRuns / 2, rounds.end());
    return rounds[kRuns / 2];
}

void CompareRepaints(const std::string& path)
{
    CPicturePanel panel;
    panel.SetTargetSize(kFrameClient);
    if (!panel.Load(QString::fromStdString(path)) || panel.IsEmpty()) std::exit(3);
    const QRect frame(QPoint(0, 0), kFrameClient);
    const QRect inner = frame.adjusted(2, 2, -2, -2);
    const QImage& image = panel.Image();
    const double panelUs = RepaintMicroseconds([&](QPainter& p) { panel.Draw(p, frame); });
    const double floorUs =
        RepaintMicroseconds([&](QPainter& p) { p.drawImage(QRectF(inner), image, image.rect()); });
    std::printf("  repaint, no new load: panel %.1f us, QPainter::drawImage %.1f us = %.2fx\n",
                panelUs, floorUs, panelUs / floorUs);
}

struct Case {
    const char* name;
    std::function<void(const std::string&)> run;
};

double MedianMilliseconds(const Case& c, const std::string& path)
{
    std::vector<double> times;
    for (int i = 0; i < kRuns; ++i) times.push_back(Milliseconds([&] { c.run(path); }));
    return Median(std::move(times));
}

long StatusKilobytes(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::string(field).size());
    }
    return -1;
}

// Peak resident memory one run adds, measured in this (fresh) process.
long MeasurePeakAdded(const Case& c, const std::string& path)
{
    std::ofstream("/proc/self/clear_refs") << "5";  // restart the high-water mark
    const long before = StatusKilobytes("VmRSS:");
    c.run(path);
    return StatusKilobytes("VmHWM:") - before;
}

// A fresh process per case (Qt's drawing threads do not survive a bare fork).
long PeakAddedKilobytes(int caseIndex, const std::string& path)
{
    const std::string command = "/proc/" + std::to_string(getpid()) + "/exe --peak " +
                                std::to_string(caseIndex) + " '" + path + "'";
    FILE* child = popen(command.c_str(), "r");
    if (!child) return -1;
    long added = -1;
    if (std::fscanf(child, "%ld", &added) != 1) added = -1;
    pclose(child);
    return added;
}

}  // namespace

const Case kCases[] = {
    {"panel (scaled decode + draw)", [](const std::string& p) { ShowInPanel(p, true); }},
    {"libjpeg 1/8 into memory", DecodeEighth},
    {"full decode + stretch", [](const std::string& p) { ShowInPanel(p, false); }},
};

int main(int argc, char** argv)
{
    if (argc == 4 && std::string(argv[1]) == "--peak") {
        std::printf("%ld\n", MeasurePeakAdded(kCases[std::atoi(argv[2]) % 3], argv[3]));
        return 0;
    }
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    const std::string folder = QDir::tempPath().toStdString() + "/dovrin-imaging-bench-" +
                               std::to_string(getpid());
    QDir().mkpath(QString::fromStdString(folder));
    const std::vector<std::pair<std::string, bool>> files = {
        {folder + "/baseline.jpg", false}, {folder + "/progressive.jpg", true}};
    for (const auto& [path, progressive] : files) WritePhotoLikeJpeg(path, progressive);

    std::printf("%d x %d pictures into a %d x %d frame, median of %d runs\n", kWidth, kHeight,
                kFrameClient.width(), kFrameClient.height(), kRuns);
    for (const auto& [path, progressive] : files) {
        std::printf("\n%s\n", progressive ? "progressive" : "baseline");
        double times[3] = {};
        for (int i = 0; i < 3; ++i) {
            times[i] = MedianMilliseconds(kCases[i], path);
            std::printf("  %-30s %8.1f ms   peak added %7ld KiB\n", kCases[i].name, times[i],
                        PeakAddedKilobytes(i, path));
        }
        std::printf("  panel / libjpeg 1/8 = %.2fx   full+stretch / panel = %.1fx\n",
                    times[0] / times[1], times[2] / times[0]);
        CompareRepaints(path);
    }
    QDir(QString::fromStdString(folder)).removeRecursively();
    return 0;
}
