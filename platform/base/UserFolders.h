#pragma once

// The calendar's own folders among the user's XDG base folders: its settings below
// $XDG_CONFIG_HOME (else $HOME/.config) and its data below $XDG_DATA_HOME (else
// $HOME/.local/share), each in a folder "dovrin/". A relative variable counts as unset, as the
// XDG rules say.

#include <string>

// Each ends in '/'; empty when neither the variable nor the home folder is an absolute path.
std::string UserConfigFolder(const std::string& configHomeVariable, const std::string& userHome);
std::string UserDataFolder(const std::string& dataHomeVariable, const std::string& userHome);

// The same, from XDG_CONFIG_HOME, XDG_DATA_HOME and HOME as this process sees them.
std::string UserConfigFolderOfThisRun();
std::string UserDataFolderOfThisRun();
