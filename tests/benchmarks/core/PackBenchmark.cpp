// Installing an archive pack of 1,000 still pictures against `tar -xf` of the same archive into
// an empty folder. The installer sizes the pack before writing (a .tar.gz by reading it through
// once more, a .tar.xz by its xz index) and renames each picture into place without replacing,
// so it does somewhat more than tar; the aim is at most 1.3 times tar's time.

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "calendar/core/packs/ArchivePackInstaller.h"
#include "calendar/core/packs/ArchivePackWriter.h"
#include "tests/benchmarks/core/CoreBenchmarks.h"
#include "tests/benchmarks/support/BenchmarkTiming.h"

namespace fs = std::filesystem;

namespace {

constexpr int kPictures = 1000;
constexpr std::size_t kPictureBytes = 50 * 1024;  // a 640 x 480 JPEG, and as incompressible
constexpr int kRepetitions = 5;

std::string PictureName(int i)
{
    return "^Picture " + std::to_string(i) + "^From the benchmark pack^pictures.htm^" +
           (i % 3 == 0 ? "2" + std::to_string(951868800 + 86400 * (i % 366)) : "3") + "^0";
}

bool MakePack(const fs::path& work, const std::string& packName)
{
    const fs::path sources = work / "sources";
    fs::create_directories(sources);
    std::mt19937 random(7);
    std::string bytes(kPictureBytes, '\0');
    std::vector<PackMember> members;
    for (int i = 0; i < kPictures; ++i) {
        for (char& byte : bytes) byte = static_cast<char>(random() & 0xFF);
        const fs::path source = sources / PictureName(i);
        if (!(std::ofstream(source, std::ios::binary) << bytes)) return false;
        members.push_back({PictureName(i), source.string()});
    }
    const std::string error = WriteArchivePack((work / packName).string(), members);
    if (!error.empty()) std::printf("cannot make the pack: %s\n", error.c_str());
    fs::remove_all(sources);
    return error.empty();
}

bool Tar(const fs::path& pack, const fs::path& into)
{
    std::string program = "tar", extract = "-xf", archive = pack.string(), change = "-C",
                folder = into.string();
    char* argv[] = {program.data(), extract.data(), archive.data(), change.data(), folder.data(),
                    nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, "tar", nullptr, nullptr, argv, environ) != 0) return false;
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Both in turns into fresh empty folders, the folders made and removed outside the timing.
bool Compare(const fs::path& work, const std::string& packName)
{
    const fs::path pack = work / packName;
    std::vector<double> tarTimes, installTimes;
    bool ok = true;
    for (int i = 0; i <= kRepetitions; ++i) {  // the first round warms the caches
        const fs::path tarInto = work / "tar", installInto = work / "Stills";
        fs::create_directories(tarInto);
        fs::create_directories(installInto);
        const double tarMs = Milliseconds([&] { ok = Tar(pack, tarInto) && ok; });
        const double installMs = Milliseconds([&] {
            const ArchivePackSummary summary =
                InstallArchivePack(pack.string(), installInto.string());
            ok = summary.complete && summary.installedCount == kPictures && ok;
        });
        if (i > 0) {
            tarTimes.push_back(tarMs);
            installTimes.push_back(installMs);
        }
        fs::remove_all(tarInto);
        fs::remove_all(installInto);
    }
    if (!ok) {
        std::printf("%s: tar or the installer failed\n", packName.c_str());
        return false;
    }
    const double tarMs = Median(tarTimes), installMs = Median(installTimes);
    std::printf("%s (%.1f MB), median of %d runs\n", packName.c_str(),
                static_cast<double>(fs::file_size(pack)) / (1 << 20), kRepetitions);
    std::printf("  tar -xf:            %8.1f ms\n", tarMs);
    std::printf("  InstallArchivePack: %8.1f ms\n", installMs);
    std::printf("  ratio install / tar: %7.2f (aim: at most 1.3)\n", installMs / tarMs);
    return true;
}

}  // namespace

int RunPackBenchmark()
{
    const fs::path work =
        fs::temp_directory_path() / ("dovrin-pack-benchmark-" + std::to_string(::getpid()));
    fs::remove_all(work);
    fs::create_directories(work);
    std::printf("%d pictures of %zu KB\n", kPictures, kPictureBytes / 1024);
    bool ok = true;
    for (const char* packName : {"Dovrin-Bench.tar.gz", "Dovrin-Bench.tar.xz"})
        ok = MakePack(work, packName) && Compare(work, packName) && ok;
    fs::remove_all(work);
    return ok ? 0 : 1;
}
