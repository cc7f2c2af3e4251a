#pragma once

// The commands of dovrinctl. Each takes the arguments after its name, writes its result to
// stdout and returns the exit code; bad input throws UsageError (exit 2).

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/base/ProgramFolder.h"

class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

using Arguments = std::vector<std::string>;

int RunDecode(const Arguments& names);
int RunClear(const Arguments& arguments);
int RunDbDump(const Arguments& arguments, const std::optional<std::string>& home);
int RunDbWrite(const Arguments& arguments);
int RunShow(const Arguments& arguments, const std::optional<std::string>& home);
int RunPack(const Arguments& arguments);
// Prints the install's summary; exit 0 when every picture was installed, 1 when some were
// refused or the pack was damaged, 2 when nothing was installed.
int RunInstallPack(const Arguments& arguments, const std::optional<std::string>& home);
int RunBackground(const Arguments& arguments, const std::optional<std::string>& home);
// Prints the new still, its source and day; exit 0 when a still was installed, 1 when there was
// nothing to install (no picture that day, already there), 2 for bad input or a source that
// could not be reached.
int RunFetch(const Arguments& arguments, const std::optional<std::string>& home);

// The folders below --home, else the program folder the calendar would use (DOVRIN_HOME, this
// executable's folder when it holds Media/, else the user's data folder).
ProgramFolders ProgramFolderOfCommand(const std::optional<std::string>& home);
