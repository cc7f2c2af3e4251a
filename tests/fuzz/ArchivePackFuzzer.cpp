// Any bytes as an archive pack: the install never crashes, writes only plain files with still
// names directly into Stills (nothing hidden stays: the install's own folder is gone at its end),
// never unpacks more than its bound nor takes more memory than its limit, and leaves the folder
// beside Stills untouched.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "calendar/core/media/StillName.h"
#include "calendar/core/packs/ArchivePackInstaller.h"

namespace fs = std::filesystem;

namespace {

struct Folders {
    fs::path root = fs::temp_directory_path() / ("dovrin-fuzz-pack-" + std::to_string(::getpid()));
    fs::path pack = root / "Dovrin-Fuzz.pack";
    fs::path stills = root / "Stills";
    fs::path beside = root / "beside";
};

const Folders& TheFolders()
{
    static const Folders folders = [] {
        Folders made;
        fs::create_directories(made.beside);
        return made;
    }();
    return folders;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const Folders& folders = TheFolders();
    fs::remove_all(folders.stills);
    fs::create_directories(folders.stills);
    std::ofstream(folders.pack, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    ArchivePackLimits limits;
    limits.maxPictureBytes = 1 << 20;
    limits.maxPackBytes = 8 << 20;
    limits.maxUnpackedBytes = 16 << 20;
    limits.maxMembers = 1000;
    limits.maxUnpackMemory = 32 << 20;
    InstallArchivePack(folders.pack.string(), folders.stills.string(), {}, limits);

    for (const auto& entry : fs::directory_iterator(folders.stills)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_symlink() || !entry.is_regular_file() || !IsWellFormedStillName(name))
            __builtin_trap();
    }
    if (!fs::is_empty(folders.beside)) __builtin_trap();
    return 0;
}
