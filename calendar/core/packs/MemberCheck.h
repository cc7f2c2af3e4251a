#pragma once

// What the install makes of an archive entry by its header: the name it would get in Stills, or
// why it is left out.

#include <archive_entry.h>

#include <optional>
#include <string>

#include "calendar/core/packs/ArchivePackInstaller.h"

class PackReader;

struct MemberCheck {
    std::string name;                     // as the archive gives it
    std::string stillName;                // the name it would get in Stills
    std::optional<MemberRefusal> refusal;
    bool silent = false;                  // the archive's own top folder ("./"): not reported
};

MemberCheck CheckMember(const PackReader& reader, archive_entry* entry,
                        const ArchivePackLimits& limits);
