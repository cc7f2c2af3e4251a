// Loading and saving a large data file (20,000 allocations, 20,000 telephone entries, 2,000
// notes) against writing and reading the same number of bytes with plain stdio. The data file
// adds the encoding and decoding, and the save's temporary file, fsyncs and rename; a second
// baseline with an fsync shows how much of the difference is the disk's.

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "calendar/core/datafile/DataFile.h"
#include "tests/benchmarks/support/BenchmarkTiming.h"
#include "tests/benchmarks/core/CoreBenchmarks.h"

namespace fs = std::filesystem;

namespace {

// Builds one large content in memory and encodes it once, which fixes the bytes that the stdio
// baselines write and read back. CompareMedians then times three pairs: plain stdio against save
// and load, plain stdio against encoding and decoding in memory, and synced stdio against save and
// load. The timed lambdas share one ok flag, which stays false after any failed step, and the
// figures are printed only if it is still true at the end.
constexpr int kAllocations = 20000;
constexpr int kTelephoneEntries = 20000;
constexpr int kNotes = 2000;
constexpr int kRepetitions = 9;

DataFileContent LargeContent()
{
    DataFileContent content;
    for (int i = 0; i < kAllocations; ++i) {
        // Start days repeat after 3,650 entries while the lengths repeat after 31, so i = 3650
        // starts on the same day as i = 0 but ends 23 days later (3650 % 31) instead of on the day
        // itself. The end is never before the start.
        const double day = 36526.0 + i % 3650;
        // The casts cycle the kind through 0 to 3 and the state through -2 to 0: i = 5 gives kind
        // 1 and state 5 % 3 - 2 = 0.
        content.allocations.Append({CalendarDateTime(day, CalendarDateTime::Status::Valid),
                                    CalendarDateTime(day + i % 31, CalendarDateTime::Status::Valid),
                                    static_cast<AllocationKind>(i % 4),
                                    "Harbour at dawn " + std::to_string(i),
                                    static_cast<AllocationState>(i % 3 - 2)});
    }
    for (int i = 0; i < kTelephoneEntries; ++i) {
        // Every tenth name has a letter without a Windows-1252 byte (16-bit form).
        content.names.push_back((i % 10 == 0 ? "\xD0\x96uk " : "M\xC3\xBCller ") + std::to_string(i));
        // The last group runs from 1000 to 9999, so it has four digits for every i.
        content.numbers.push_back("+44 20 7946 " + std::to_string(1000 + i % 9000));
    }
    for (int i = 0; i < kNotes; ++i) {
        content.headers.push_back("Note " + std::to_string(i));
        content.messages.push_back(std::string(180, 'x') + "\r\n" + std::to_string(i));
    }
    content.retained1 = "retained";
    return content;
}

bool WriteWithStdio(const std::string& path, const std::string& bytes, bool sync)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // The flush stands left of && so that it runs even after a short write. It must come before
    // the fsync, which reaches only what stdio has already handed to the kernel.
    ok = std::fflush(file) == 0 && ok;
    if (sync) ok = ::fsync(::fileno(file)) == 0 && ok;
    // Closing comes first in the expression, so the file is closed whatever failed before.
    return std::fclose(file) == 0 && ok;
}

std::size_t ReadWithStdio(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    // A file that cannot be opened counts as 0 bytes, which the caller's comparison with the
    // encoded size turns into a failure.
    if (file == nullptr) return 0;
    std::vector<char> buffer(4096);
    std::string bytes;
    std::size_t got = 0;
    while ((got = std::fread(buffer.data(), 1, buffer.size(), file)) > 0) bytes.append(buffer.data(), got);
    std::fclose(file);
    return bytes.size();
}

}  // namespace

int RunDataFileBenchmark()
{
    const fs::path folder =
        fs::temp_directory_path() / ("dovrin-datafile-benchmark-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const std::string dataPath = (folder / "Dovrin.db").string();
    const std::string plainPath = (folder / "plain.bin").string();

    const DataFileContent content = LargeContent();
    const std::string bytes = EncodeDataFile(content);
    bool ok = true;
    std::size_t loadedEntries = 0;
    const auto saveAndLoad = [&] {
        // With ok on the right, every run does the whole work even after an earlier failure, and a
        // later success cannot set the flag back to true.
        ok = SaveDataFile(dataPath, content) && ok;
        DataFileContent loaded;
        ok = LoadDataFile(dataPath, loaded) == DataFileLoadResult::Loaded && ok;
        // A whole load gives 20,000 + 20,000 + 2,000 = 42,000.
        loadedEntries = loaded.allocations.Count() + loaded.names.size() + loaded.headers.size();
    };
    const auto plainStdio = [&] {
        ok = WriteWithStdio(plainPath, bytes, false) && ReadWithStdio(plainPath) == bytes.size() && ok;
    };
    const auto syncedStdio = [&] {
        ok = WriteWithStdio(plainPath, bytes, true) && ReadWithStdio(plainPath) == bytes.size() && ok;
    };
    // The file's share without the disk: encoding and decoding in memory.
    const auto inMemory = [&] {
        DataFileContent decoded;
        ok = DecodeDataFile(EncodeDataFile(content), decoded) == DataFileDecodeResult::Whole && ok;
    };
    const MedianPair plain = CompareMedians(plainStdio, saveAndLoad, kRepetitions);
    const MedianPair memory = CompareMedians(plainStdio, inMemory, kRepetitions);
    // Save and load is timed again here so that its ratio to synced stdio uses runs taken in turns
    // with that baseline, not the times from the first pair.
    const MedianPair synced = CompareMedians(syncedStdio, saveAndLoad, kRepetitions);
    // Removed before ok is looked at, so the failure path leaves no files behind either.
    fs::remove_all(folder);
    if (!ok) {
        std::printf("the data file or the stdio file could not be written and read in %s\n",
                    folder.c_str());
        return 1;
    }

    std::printf("file: %zu bytes, %zu entries read back, median of %d runs\n", bytes.size(),
                loadedEntries, kRepetitions);
    std::printf("stdio write + read:             %8.2f ms\n", plain.baselineMs);
    std::printf("stdio write + fsync + read:     %8.2f ms\n", synced.baselineMs);
    std::printf("SaveDataFile + LoadDataFile:    %8.2f ms\n", plain.candidateMs);
    std::printf("encode + decode in memory:      %8.2f ms\n", memory.candidateMs);
    std::printf("ratio to plain stdio:           %8.2f (aim: at most 5)\n",
                plain.candidateMs / plain.baselineMs);
    std::printf("ratio to stdio with fsync:      %8.2f\n", synced.candidateMs / synced.baselineMs);
    return 0;
}
