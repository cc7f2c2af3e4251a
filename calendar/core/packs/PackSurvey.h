#pragma once

// Before anything is written, a pack is sized, so that a pack too large for the limits or for the
// room on the disk (its files rounded up to whole blocks, and the inodes they need), or one that
// is damaged as a whole, is refused first: a .tar.xz by the size its xz index declares, every
// other pack by reading it through once to count its members and bytes and to read its
// compression's checks.

#include <cstdint>
#include <optional>
#include <string>

#include "calendar/core/packs/ArchivePackInstaller.h"
#include "calendar/core/packs/PackRoom.h"

class PackReader;

struct Survey {
    std::uint64_t members = 0;
    std::uint64_t bytes = 0;      // data to write: no install writes more than this
    std::uint64_t diskBytes = 0;  // what those files take on the disk
    std::uint64_t files = 0;      // how many files they are; 0 when not counted
    std::uint64_t unpacked = 0;   // the bound of the install's own reading
    bool tooManyMembers = false;
    bool overBound = false;       // unpacks to more than the limit
    bool compressedTwice = false;
    bool cancelled = false;
    bool counted = true;          // false: only the bytes are known, the members were not counted
};

// Why a pack is refused as a whole, in words.
struct Refusal {
    PackRefusal refusal;
    std::string detail;
};

// The first reading of a pack opened in `reader`: how many members, what the members that would
// be written come to, and how far the archive unpacks. Stops at the first damage, which the
// second reading reports, but reads the compressed stream on to its end.
Survey SurveyArchive(PackReader& reader, const ArchivePackLimits& limits, std::uint64_t block);

// A tar archive compressed with xz declares its size in the xz index at its end, and a tar
// stores its members' data as it is, so that size bounds both what the members write and what
// the reading unpacks, without reading the archive through. Its members are not counted.
// Nothing when the pack is another form.
std::optional<Survey> SurveyFromXzIndex(int packFd, const ArchivePackLimits& limits);

// Refuses the whole pack before anything is written; nothing when it may be installed.
std::optional<Refusal> RefuseBySize(const Survey& survey, const RoomBudget& room,
                                    const ArchivePackLimits& limits);

// The refusal of a pack whose compressed stream failed as a whole in `reader`: it fails its
// check, or it needs more memory than the limit. Nothing for any other stream, a truncated one
// included (the members before the end are whole).
std::optional<Refusal> RefuseByStream(const PackReader& reader, const ArchivePackLimits& limits);

std::string TooManyMembersText(const ArchivePackLimits& limits);
std::string TooLargePackFileText(const ArchivePackLimits& limits);
extern const char* const kNoRoomText;
