// A scan of a Stills folder of 20,000 names against listing the same folder with
// std::filesystem: the scan adds the sorting, the decoding of every name and the timer table.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "calendar/core/media/StillCollection.h"
#include "tests/benchmarks/support/BenchmarkTiming.h"
#include "tests/benchmarks/core/CoreBenchmarks.h"

namespace fs = std::filesystem;

namespace {

// Fills a temporary folder with generated names, then has CompareMedians alternate a bare
// directory listing with ScanStills on one StillCollection that lives through all the runs. The
// number listed and the records and timers held after the last scan are printed beside the times,
// which shows how much each side handled.
constexpr int kNames = 20000;
constexpr int kRepetitions = 9;

// Names as picture packs and the adder make them: Windows-1252 and UTF-8 text, periods, the
// odd timer section and extension.
std::string StillName(int i)
{
    const std::string n = std::to_string(i);
    // Each of the four shapes gets a quarter of the names, and the index within them keeps all the
    // names distinct.
    switch (i % 4) {
    case 0:
        // The literal is split after \xE9 because a hex escape takes in every hex digit that
        // follows, and the d and a of "day" are hex digits.
        return "^Harbour " + n + "^Boats\xE2 early light^harbour\xE9" "day" + n +
               ".htm^0951868800-954460800^0";
    case 1:
        return "^Sea \xE2\x9D\x84 " + n + "^Caf\xC3\xA9 info^^2" + std::to_string(951868800 + i) +
               "^1";
    case 2:
        return "pack^Lighthouse " + n + "^^^3^0^" + std::to_string(i % 600) + "-5-0-1.jpg";
    default:
        return "^Title " + n + "^Some longer information line about the picture^link" + n +
               ".htm^1951868800-954460800^0.jpg";
    }
}

bool MakeFolder(const fs::path& folder)
{
    // Clears what an earlier process with the same id may have left, since stray names would add
    // to both the listing and the scan.
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (int i = 0; i < kNames; ++i) {
        // The temporary stream creates an empty file and closes it at once; the names alone matter
        // here. One failed creation ends the filling, and the caller removes the partial folder.
        if (!std::ofstream(folder / StillName(i))) return false;
    }
    return true;
}

}  // namespace

int RunScanBenchmark()
{
    const fs::path folder =
        fs::temp_directory_path() / ("dovrin-scan-benchmark-" + std::to_string(::getpid()));
    if (!MakeFolder(folder)) {
        std::printf("could not create the still names in %s\n", folder.c_str());
        fs::remove_all(folder);
        return 1;
    }

    std::size_t listed = 0;
    const auto listFolder = [&] {
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
            names.push_back(entry.path().filename().string());
        }
        // Kept outside the lambda so that the count of the last listing can be printed after the
        // timing.
        listed = names.size();
    };
    StillCollection stills(folder.string() + "/");
    const auto scan = [&] { stills.ScanStills(); };
    const MedianPair times = CompareMedians(listFolder, scan, kRepetitions);
    const double listMs = times.baselineMs, scanMs = times.candidateMs;

    const auto timed =
        std::count_if(stills.begin(), stills.end(),
                      [](const StillRecord& record) { return record.timer.has_value(); });
    std::printf("names: %d, listed %zu, records %zu, timers %td, median of %d runs\n", kNames,
                listed, stills.Count(), timed, kRepetitions);
    std::printf("std::filesystem listing: %8.2f ms\n", listMs);
    std::printf("ScanStills:              %8.2f ms\n", scanMs);
    std::printf("ratio scan / listing:    %8.2f (aim: at most 3)\n", scanMs / listMs);
    fs::remove_all(folder);
    return 0;
}
