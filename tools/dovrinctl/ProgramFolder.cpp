#include <cstdlib>
#include <filesystem>

#include "tools/dovrinctl/Commands.h"

std::string ProgramFolder(const std::optional<std::string>& home)
{
    std::string folder;
    if (home) {
        folder = *home;
    } else if (const char* fromEnvironment = std::getenv("DOVRIN_HOME");
               fromEnvironment != nullptr && *fromEnvironment != '\0') {
        folder = fromEnvironment;
    } else {
        std::error_code error;
        const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
        if (error) throw UsageError("cannot find the program folder; give --home DIR");
        folder = executable.parent_path().string();
    }
    if (folder.empty()) throw UsageError("the program folder must not be empty");
    if (folder.back() != '/') folder += '/';
    return folder;
}
