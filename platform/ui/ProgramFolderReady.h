#pragma once

// The program folder of a windowed program's run made ready before its window opens: on the
// first start in the user's data folder it is made from the installed defaults. When there is
// no folder to be had, or it cannot be made, a message box says why and the program ends.

#include <optional>

#include "platform/base/ProgramFolder.h"

// True when the folder can be used. False after a message box (captioned with the application's
// display name) has told the user why not.
bool MakeProgramFolderReady(const std::optional<ResolvedProgramFolder>& resolved);
