#include "platform/base/ProgramFolder.h"

#include <cstdlib>
#include <filesystem>
#include <utility>

namespace {

std::string WithFinalSlash(std::string folder)
{
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

}  // namespace

ProgramFolders ProgramFolders::Below(std::string programFolder)
{
    const std::string root = WithFinalSlash(std::move(programFolder));
    const std::string media = root + "Media/";
    return {root,           media + "Stills/", media + "New Stills/", media + "Html/",
            media + "Packs/", media + "Text/",  media + "Cal/",        root + "Dovrin.db"};
}

std::optional<std::string> ResolveProgramFolder(const ProgramFolderSources& sources)
{
    for (const std::string* candidate :
         {&sources.explicitFolder, &sources.homeVariable, &sources.executableFolder}) {
        if (!candidate->empty()) return WithFinalSlash(*candidate);
    }
    return std::nullopt;
}

ProgramFolderSources ProgramFolderSourcesOfThisRun(std::string explicitFolder)
{
    ProgramFolderSources sources;
    sources.explicitFolder = std::move(explicitFolder);
    if (const char* home = std::getenv("DOVRIN_HOME")) sources.homeVariable = home;
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) sources.executableFolder = executable.parent_path().string();
    return sources;
}
