#include "tools/dovrinctl/Commands.h"

ProgramFolders ProgramFolderOfCommand(const std::optional<std::string>& home)
{
    if (home && home->empty()) throw UsageError("the program folder must not be empty");
    const std::optional<std::string> folder =
        ResolveProgramFolder(ProgramFolderSourcesOfThisRun(home.value_or("")));
    if (!folder) throw UsageError("cannot find the program folder; give --home DIR");
    return ProgramFolders::Below(*folder);
}
