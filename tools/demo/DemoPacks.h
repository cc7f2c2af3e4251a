#pragma once

// The image packs of the demo folder, one of each form, so that ADD in the Options window can be
// tried at once: an archive pack and a self-extracting program pack (a shell script carrying a
// tar.gz), each with a few painted pictures of which the first is allocated to a day.

#include <QDir>
#include <QString>

#include "platform/base/CalendarDateTime.h"

inline constexpr const char* kDemoArchivePack = "Dovrin-Demo-Coast.tar.gz";
inline constexpr const char* kDemoProgramPack = "Dovrin-Demo-Meadows.run";

// Writes both packs into the Packs folder, replacing earlier ones. Empty on success, else what
// failed.
QString WriteDemoPacks(const QDir& packs, const CalendarDateTime& today);
