#include "tools/dovrinctl/Commands.h"

ProgramFolders ProgramFolderOfCommand(const std::optional<std::string>& home)
{
    if (home && home->empty()) throw UsageError("the program folder must not be empty");
    // Only read: the calendar makes the user's data folder on its first start, not this tool.
    const std::optional<ResolvedProgramFolder> resolved =
        ResolveProgramFolder(ProgramFolderSourcesOfThisRun(home.value_or("")));
    if (!resolved) throw UsageError("cannot find the program folder; give --home DIR");
    return ProgramFolders::Below(resolved->folder);
}
