/*
 * Works out the program's folders from an XDG variable and the home folder. The functions that
 * take both values as arguments depend on nothing else; the OfThisRun ones read the environment
 * and pass it on.
 */
#include "platform/base/UserFolders.h"

#include <cstdlib>

namespace {

bool IsAbsolute(const std::string& path) { return !path.empty() && path.front() == '/'; }

std::string WithFinalSlash(std::string folder)
{
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

std::string DovrinFolderBelow(const std::string& variable, const std::string& userHome,
                              const char* fallbackBelowHome)
{
    // "/srv/cfg" gives "/srv/cfg/dovrin/"; "cfg" or an empty value falls through to the home
    // folder, as in "/home/u/.config/dovrin/".
    if (IsAbsolute(variable)) return WithFinalSlash(variable) + "dovrin/";
    if (IsAbsolute(userHome)) return WithFinalSlash(userHome) + fallbackBelowHome + "dovrin/";
    return {};
}

std::string Variable(const char* name)
{
    const char* value = std::getenv(name);
    // An unset variable becomes an empty string, because std::string cannot be built from a null
    // pointer.
    return value ? value : "";
}

}  // namespace

std::string UserConfigFolder(const std::string& configHomeVariable, const std::string& userHome)
{
    return DovrinFolderBelow(configHomeVariable, userHome, ".config/");
}

std::string UserDataFolder(const std::string& dataHomeVariable, const std::string& userHome)
{
    return DovrinFolderBelow(dataHomeVariable, userHome, ".local/share/");
}

std::string UserConfigFolderOfThisRun()
{
    return UserConfigFolder(Variable("XDG_CONFIG_HOME"), Variable("HOME"));
}

std::string UserDataFolderOfThisRun()
{
    return UserDataFolder(Variable("XDG_DATA_HOME"), Variable("HOME"));
}
