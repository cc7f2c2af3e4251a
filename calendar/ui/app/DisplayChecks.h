#pragma once

// The screen checks of the start: large fonts end the run after offering the desktop's display
// settings; a screen of 256 colours or fewer only gets the same offer.

#include <optional>

#include "platform/ui/ShellOpen.h"

// False when the program must not run on this screen (the question has then been asked).
bool PassDisplayChecks();

// The desktop's display settings program found on PATH, with its arguments; nothing when none
// of the known ones is installed.
std::optional<ProcessStartRequest> FindDisplaySettings();
