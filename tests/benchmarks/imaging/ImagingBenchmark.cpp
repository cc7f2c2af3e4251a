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
#include <random>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "shared/imaging/CPicturePanel.h"

namespace {

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;
const QSize kFrameClient(334, 254);  // a 330 x 250 picture area inside the 2-pixel border
constexpr int kRuns = 7;

// Smooth gradients with sensor-like noise: compresses and decodes like a photograph.
void WritePhotoLikeJpeg(const std::string& path, bool progressive)
{
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr errors{};
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) std::exit(2);
    jpeg_stdio_dest(&cinfo, file);
    cinfo.image_width = kWidth;
    cinfo.image_height = kHeight;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 90, TRUE);
    if (progressive) jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    std::mt19937 random(42);
    std::uniform_int_distribution<int> noise(-12, 12);
    std::vector<JSAMPLE> row(kWidth * 3);
    while (cinfo.next_scanline < cinfo.image_height) {
        const int y = static_cast<int>(cinfo.next_scanline);
        for (int x = 0; x < kWidth; ++x) {
            const int base[3] = {x * 255 / kWidth, y * 255 / kHeight, (x + y) * 255 / (kWidth + kHeight)};
            for (int c = 0; c < 3; ++c) {
                row[static_cast<std::size_t>(3 * x + c)] =
                    static_cast<JSAMPLE>(std::clamp(base[c] + noise(random), 0, 255));
            }
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::fclose(file);
}

// The floor: libjpeg at 1/8 scale into one buffer, nothing else.
void DecodeEighth(const std::string& path)
{
    jpeg_decompress_struct cinfo{};
    jpeg_error_mgr errors{};
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&cinfo);
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) std::exit(2);
    jpeg_stdio_src(&cinfo, file);
    jpeg_read_header(&cinfo, TRUE);
    cinfo.scale_num = 1;
    cinfo.scale_denom = 8;
    jpeg_start_decompress(&cinfo);
    const std::size_t stride = std::size_t{cinfo.output_width} * cinfo.output_components;
    std::vector<JSAMPLE> pixels(stride * cinfo.output_height);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW rows[1] = {pixels.data() + cinfo.output_scanline * stride};
        jpeg_read_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    std::fclose(file);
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
    for (int i = 0; i < kRuns; ++i) {
        const auto start = std::chrono::steady_clock::now();
        c.run(path);
        times.push_back(std::chrono::duration<double, std::milli>(
                            std::chrono::steady_clock::now() - start)
                            .count());
    }
    std::nth_element(times.begin(), times.begin() + kRuns / 2, times.end());
    return times[kRuns / 2];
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
