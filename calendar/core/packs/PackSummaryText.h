#pragma once

// What the user is told of an archive pack install, in the same words by the calendar's message
// box and by dovrinctl install-pack. Names from a pack are shown with their control characters,
// direction marks and line separators replaced, so a pack cannot break the text, steer a
// terminal or make a name show as another.

#include <string>
#include <string_view>

#include "calendar/core/packs/ArchivePackInstaller.h"

// Nothing new in the pack: every picture in it is in the collection already.
bool AllPicturesThereAlready(const ArchivePackSummary& summary);

// The summary of the install of the pack named packName (its file name, bytes).
std::string ArchivePackSummaryText(std::string_view packName, const ArchivePackSummary& summary);

// Name bytes as text to show: UTF-8 when valid, else Windows-1252; the characters of
// NameCharacters.h become U+FFFD; more than 80 characters end in "...".
std::string ShownName(std::string_view bytes);
