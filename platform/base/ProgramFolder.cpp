/*
 * Decides which folder a run works in and, for a user's data folder, fills it on the first start.
 * The environment and the executable's location are first gathered into a plain record, from which
 * the folder is chosen without touching the disk. Preparation then takes that choice and builds
 * the media tree under a temporary name before renaming it into place. Failures come back as text
 * holding the path and the system's message.
 */
#include "platform/base/ProgramFolder.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <utility>

#include "platform/base/UserFolders.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kMediaFolders[] = {"Stills", "New Stills", "Html", "Packs", "Text", "Cal"};

std::string WithFinalSlash(std::string folder)
{
    // An empty name becomes "/", the root folder, so callers for whom empty means unknown test for
    // that first.
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

std::string InstalledDefaultsBeside(const std::string& executableFolder)
{
    // Normalizing is purely textual: "/opt/app/bin" gives "/opt/app/share/dovrin/", with no check
    // that the folder exists.
    if (executableFolder.empty()) return {};
    return WithFinalSlash((fs::path(executableFolder) / "../share/dovrin").lexically_normal());
}

std::string Failure(const fs::path& path, const std::error_code& error)
{
    return path.string() + ": " + error.message();
}

// The media folders and the installed defaults' Media/ tree in a fresh `media`.
std::optional<std::string> FillMediaFolder(const fs::path& media, const std::string& defaults)
{
    std::error_code error;
    for (const char* name : kMediaFolders) {
        const fs::path folder = media / name;
        // create_directories also returns false when the folder is already there, so only a set
        // error counts as failure.
        if (!fs::create_directories(folder, error) && error) return Failure(folder, error);
    }
    if (defaults.empty()) return std::nullopt;
    const fs::path defaultMedia = fs::path(defaults) / "Media";
    if (!fs::is_directory(defaultMedia, error)) return std::nullopt;  // nothing installed
    // The target folders were just made, so the copy merges into them; files already present are
    // kept.
    fs::copy(defaultMedia, media, fs::copy_options::recursive | fs::copy_options::skip_existing,
             error);
    if (error) return Failure(defaultMedia, error);
    return std::nullopt;
}

}  // namespace

ProgramFolders ProgramFolders::Below(std::string programFolder)
{
    const std::string root = WithFinalSlash(std::move(programFolder));
    const std::string media = root + "Media/";
    // The values fill the members in their order of declaration. As all are strings, a changed
    // order would still compile but mix up the folders.
    return {root,           media + "Stills/", media + "New Stills/", media + "Html/",
            media + "Packs/", media + "Text/",  media + "Cal/",        root + "Dovrin.db"};
}

std::optional<ResolvedProgramFolder> ResolveProgramFolder(const ProgramFolderSources& sources)
{
    // The order of this list is the precedence: the explicit folder wins over the variable, and
    // neither is checked for existence here.
    for (const std::string* given : {&sources.explicitFolder, &sources.homeVariable}) {
        if (!given->empty()) {
            return ResolvedProgramFolder{WithFinalSlash(*given), ProgramFolderKind::Given, {}};
        }
    }
    if (!sources.executableFolder.empty() && sources.executableFolderHoldsMedia) {
        return ResolvedProgramFolder{WithFinalSlash(sources.executableFolder),
                                     ProgramFolderKind::Portable, {}};
    }
    std::string dataFolder = UserDataFolder(sources.dataHomeVariable, sources.userHome);
    if (dataFolder.empty()) return std::nullopt;
    // Only this kind carries installed defaults, because the other two are used without being
    // filled.
    return ResolvedProgramFolder{std::move(dataFolder), ProgramFolderKind::UserData,
                                 InstalledDefaultsBeside(sources.executableFolder)};
}

ProgramFolderSources ProgramFolderSourcesOfThisRun(std::string explicitFolder)
{
    ProgramFolderSources sources;
    sources.explicitFolder = std::move(explicitFolder);
    if (const char* home = std::getenv("DOVRIN_HOME")) sources.homeVariable = home;
    if (const char* dataHome = std::getenv("XDG_DATA_HOME")) sources.dataHomeVariable = dataHome;
    if (const char* userHome = std::getenv("HOME")) sources.userHome = userHome;
    std::error_code error;
    // The link names the running executable itself. If it cannot be read, the executable's folder
    // stays empty, which rules out the portable layout and the installed defaults.
    const fs::path executable = fs::read_symlink("/proc/self/exe", error);
    if (!error) {
        const fs::path folder = executable.parent_path();
        sources.executableFolder = folder.string();
        sources.executableFolderHoldsMedia = fs::is_directory(folder / "Media", error);
    }
    return sources;
}

std::optional<std::string> PrepareProgramFolder(const ResolvedProgramFolder& resolved)
{
    if (resolved.kind != ProgramFolderKind::UserData) return std::nullopt;
    const fs::path root = resolved.folder;
    const fs::path media = root / "Media";
    std::error_code error;
    // Looks at the link itself rather than its target, so even a dangling Media link counts as
    // present and is left alone.
    if (fs::exists(fs::symlink_status(media, error))) return std::nullopt;  // made before
    if (!fs::create_directories(root, error) && error) return Failure(root, error);
    // A name of this process's own, so that the calendar and the adder starting together for
    // the first time do not fill the same folder.
    const fs::path partial = root / (".Media.partial-" + std::to_string(::getpid()));
    // Clears what an earlier process with the same number may have left; a name that does not
    // exist is no error.
    fs::remove_all(partial, error);
    if (error) return Failure(partial, error);
    if (auto failure = FillMediaFolder(partial, resolved.installedDefaults)) {
        fs::remove_all(partial, error);
        return failure;
    }
    // Both names lie in the same folder, so this is a plain rename. It fails when another process
    // has already put its filled folder there.
    fs::rename(partial, media, error);
    if (!error) return std::nullopt;
    // The message is built now because the calls below overwrite `error`.
    const std::string failure = Failure(media, error);
    fs::remove_all(partial, error);
    // The other program won the race: its Media/ is as good as this one.
    if (fs::is_directory(media, error)) return std::nullopt;
    return failure;
}
