#pragma once

// Unpacks an archive pack (.tar.gz, .tar.xz or .zip, read by libarchive) into the Stills folder.
// An archive is treated as hostile: only regular files (a zip's by its central directory) whose
// names are well-formed still names (and hold no control characters or direction marks) and
// stand directly in the archive's top folder are written, only into Stills, and never over a
// file that is there. Each one is written into the install's own hidden folder in Stills and
// renamed into place, once the disk holds its bytes, by a rename that refuses to replace; the
// hidden folders of installs that were cut off are removed by the next install. Before anything
// is written the pack is sized (PackSurvey.h), so that a pack too large for the limits or for the
// room on the disk, or one whose compressed data fails its check, is refused first. The install
// never writes more than that size, and no reading unpacks more than a bound or takes more
// memory than a limit (PackReader.h), so that whatever its bytes an install ends within seconds
// or is cancelled. A damaged archive installs the members that were whole before the damage,
// unless its compression's check shows that none of it can be trusted. Memory stays bounded
// whatever the archive holds: data is streamed, and the name lists of the summary are capped.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "calendar/core/packs/FileOwner.h"

// The unpacked bound is about four times the largest collection that makes sense (a picture for
// every day of a year at 3 MB is 1.1 GB). Unpacking that much takes seconds with gzip and well
// under a minute with xz, and the install's cancel check is asked all the while.
struct ArchivePackLimits {
    std::uint64_t maxPictureBytes = std::uint64_t{64} << 20;   // one member
    std::uint64_t maxPackBytes = std::uint64_t{4} << 30;       // all members written together
    std::uint64_t maxUnpackedBytes = std::uint64_t{4} << 30;   // the archive unpacked, members
                                                               // left out included; also the
                                                               // largest pack file
    std::uint64_t maxMembers = 100'000;                        // entries of any kind
    // What unpacking may take: xz's largest preset asks for 65 MiB.
    std::uint64_t maxUnpackMemory = std::uint64_t{256} << 20;
    std::uint64_t freeSpaceReserve = std::uint64_t{32} << 20;  // left free after the install
    std::uint64_t freeFilesReserve = 1'000;                    // inodes left free likewise
};

enum class MemberRefusal {
    NotRegularFile,  // a folder, a device, a pipe
    Link,            // a symbolic or hard link
    LeavesStills,    // an absolute path or one with ".."
    InFolder,        // a path with a folder in it
    NotStillName,    // not a well-formed still name
    UnreadableName,  // a name that cannot be read in the character set the archive states
    ControlCharacter,  // a name with a line feed, an escape or another control character
    Exists,          // Stills holds this name already; the file there stays untouched
    TooLarge,        // larger than the limit for one picture
    Damaged,         // the archive broke inside this member, or its data is damaged
    WriteFailed,     // the file system refused it
};

// "a symbolic or hard link" and so on: what the summary says of a refused member.
const char* MemberRefusalText(MemberRefusal reason);

struct RefusedMember {
    std::string name;  // as the archive gives it (bytes)
    MemberRefusal reason;
};

enum class PackRefusal {
    None,            // the pack was read; see the member lists
    Unreadable,      // not an archive of a supported form, missing, or not a plain file
    CompressedTwice, // compressed more than once (gzip in xz, say), or a zip compressed at all
    TooManyMembers,  // more entries than the limit
    TooLarge,        // more bytes to write or to unpack than the limits
    NoSpace,         // more than the free space or the free inodes allow
    NoStillsFolder,  // the Stills folder can neither be opened nor made
    Damaged,         // the archive is damaged from its start, or its compressed data fails its
                     // check (then none of it can be trusted)
    NoPictures,      // the pack holds nothing to install
};

struct ArchivePackSummary {
    PackRefusal refusal = PackRefusal::None;
    std::string detail;  // the refusal or the stop, in words, for the user
    // False when the install stopped early: the archive is damaged, a write failed, or the
    // install was cancelled. The members before that point are installed or refused as listed.
    bool complete = true;
    bool cancelled = false;  // stopped by the user; what was installed stays
    // At most kMaxListedMembers names in each list; the counts are exact.
    std::vector<std::string> installed;
    std::vector<RefusedMember> refused;
    std::uint64_t installedCount = 0;
    std::uint64_t refusedCount = 0;
};

inline constexpr std::size_t kMaxListedMembers = 1000;

struct ArchivePackProgress {
    std::uint64_t membersDone = 0;
    std::uint64_t membersTotal = 0;  // as counted by the first reading; 0 when not counted
    std::uint64_t installed = 0;
    std::uint64_t bytesRead = 0;     // of the archive file, compressed as it is
    std::uint64_t bytesTotal = 0;    // the archive file's size
};

// Called after each member, on the thread that installs.
using ArchivePackProgressCallback = std::function<void(const ArchivePackProgress&)>;

// Asked on the thread that installs, after each member and between blocks of data that are not
// written; true stops the install once the member being written is in place, keeping what was
// installed.
using ArchivePackCancelCheck = std::function<bool()>;

// stillsFolder is made when it is missing (its parent must exist). With an owner (an install run
// by root for a user), everything the install makes, the folders of a killed one included, is
// given to that owner.
ArchivePackSummary InstallArchivePack(const std::string& archivePath,
                                      const std::string& stillsFolder,
                                      const ArchivePackProgressCallback& progress = {},
                                      const ArchivePackLimits& limits = {},
                                      const ArchivePackCancelCheck& cancelled = {},
                                      const std::optional<FileOwner>& owner = {});
