/*
 * Sizes a pack before anything is written and turns the figures into a refusal or a go-ahead. A
 * survey comes either from walking the archive to its end or, for a tar compressed with xz, from
 * the size its index declares. RefuseBySize then holds the survey against the limits and the free
 * room, reading the same fields whichever way they were filled. RefuseByStream needs a reader that
 * has already gone through its stream, since it looks only at the failure recorded there.
 */
#include "calendar/core/packs/PackSurvey.h"

#include <algorithm>

#include "calendar/core/packs/MemberCheck.h"
#include "calendar/core/packs/PackReader.h"
#include "calendar/core/packs/XzIndex.h"

namespace {

// Rounds up to whole units of 1048576 bytes, so a small amount does not show as nothing: 1 byte
// gives "1 MB", 1048577 bytes give "2 MB", and 0 stays "0 MB".
std::string MegabytesText(std::uint64_t bytes)
{
    return std::to_string((bytes + (1 << 20) - 1) >> 20) + " MB";
}

std::string TooLargeToUnpackText(const ArchivePackLimits& limits)
{
    return "The pack unpacks to more than " + MegabytesText(limits.maxUnpackedBytes) +
           ", the most a pack may unpack to.";
}

// The values meet the fields of PackReadingLimits by position, so their order here must follow
// that struct's.
PackReadingLimits ReadingLimits(const ArchivePackLimits& limits)
{
    return {limits.maxUnpackedBytes, limits.maxUnpackMemory, limits.maxMembers};
}

}  // namespace

// A const pointer at namespace scope would be private to this source file; the extern declaration
// in the header, seen first, is what lets other files link to it.
const char* const kNoRoomText =
    "The disk has no room for the pack's pictures: they would leave less free than must stay "
    "free.";

std::string TooManyMembersText(const ArchivePackLimits& limits)
{
    return "The pack holds more than " + std::to_string(limits.maxMembers) + " entries.";
}

std::string TooLargePackFileText(const ArchivePackLimits& limits)
{
    return "The pack file is larger than " + MegabytesText(limits.maxUnpackedBytes) +
           ", the most a pack file may be.";
}

Survey SurveyArchive(PackReader& reader, const ArchivePackLimits& limits, std::uint64_t block)
{
    Survey survey;
    archive_entry* entry = nullptr;
    PackHeader header = PackHeader::End;
    for (header = reader.NextHeader(entry); header == PackHeader::Member;
         header = reader.NextHeader(entry)) {
        // Counted before the test, so a pack with exactly maxMembers entries passes. With a limit
        // of 3, the fourth header ends the loop with members at 4 and its data unread.
        if (++survey.members > limits.maxMembers) {
            survey.tooManyMembers = true;
            break;
        }
        const MemberCheck check = CheckMember(reader, entry, limits);
        std::uint64_t end = 0;
        const PackData data = reader.ReadData(
            [&end](const void*, std::size_t size, std::uint64_t offset) {
                // The furthest byte reached, not the sum of the blocks, so holes count: 4096 bytes
                // at offset 0 and 4096 at 1048576 give 1052672.
                end = std::max(end, offset + size);
                return true;
            },
            true);
        if (data == PackData::OverBound) survey.overBound = true;
        if (data == PackData::Cancelled) survey.cancelled = true;
        // A sparse member may end in a hole, which the install writes as the declared size.
        // A member whose data breaks off counts as well: the install writes up to the damage.
        const std::uint64_t bytes =
            archive_entry_size_is_set(entry)
                ? std::max(end, static_cast<std::uint64_t>(archive_entry_size(entry)))
                : end;
        // A refused or oversized picture adds nothing to what would be written, though its data
        // has been read and it counts as a member.
        if (!check.refusal && bytes <= limits.maxPictureBytes) {
            survey.bytes += bytes;
            survey.diskBytes += DiskBytes(bytes, check.stillName.size(), block);
            ++survey.files;
        }
        // After damaged data the next header decides whether the archive goes on; a cancelled or
        // over-bound reading ends the survey here.
        if (data != PackData::End && data != PackData::Damaged) break;
    }
    // After a break, header still holds Member, so the comparisons in these three lines are false;
    // the || keeps a flag set inside the loop from being cleared.
    survey.compressedTwice = header == PackHeader::CompressedTwice;
    survey.tooManyMembers = survey.tooManyMembers || header == PackHeader::TooManyEntries;
    survey.overBound = survey.overBound || header == PackHeader::OverBound;
    // Whatever broke the archive off, its compression may yet fail its check as a whole.
    reader.CheckStreamToEnd();
    survey.unpacked = reader.Unpacked();
    return survey;
}

// Reads the index first, then asks the reader for the first header alone, to make sure a tar is
// inside. An archive without members gives nothing.
std::optional<Survey> SurveyFromXzIndex(int packFd, const ArchivePackLimits& limits)
{
    const std::optional<std::uint64_t> tarBytes = XzDeclaredSize(packFd);
    if (!tarBytes) return std::nullopt;
    PackReader reader(packFd, ReadingLimits(limits), {});
    archive_entry* entry = nullptr;
    if (reader.Open() != PackOpening::Open || reader.NextHeader(entry) != PackHeader::Member ||
        !reader.IsTar())
        return std::nullopt;
    Survey survey;
    // The size of the whole tar stands in for all three figures. It includes headers and padding,
    // so it overstates the members' data; files stays 0, and the room check gets no file count.
    survey.bytes = survey.diskBytes = survey.unpacked = *tarBytes;
    survey.overBound = *tarBytes > limits.maxUnpackedBytes;
    survey.counted = false;
    return survey;
}

// The order decides which reason the user sees when several apply: entries, unpacked size, bytes
// to write, then room. A pack of exactly maxPackBytes passes. compressedTwice and cancelled are
// not looked at here and are left to the caller.
std::optional<Refusal> RefuseBySize(const Survey& survey, const RoomBudget& room,
                                    const ArchivePackLimits& limits)
{
    if (survey.tooManyMembers)
        return Refusal{PackRefusal::TooManyMembers, TooManyMembersText(limits)};
    if (survey.overBound) return Refusal{PackRefusal::TooLarge, TooLargeToUnpackText(limits)};
    if (survey.bytes > limits.maxPackBytes)
        return Refusal{PackRefusal::TooLarge,
                       "The pack would write " + MegabytesText(survey.bytes) + ", more than the " +
                           MegabytesText(limits.maxPackBytes) + " a pack may write."};
    if (room.Fits(survey.diskBytes, survey.files)) return std::nullopt;
    // Dereferenced without a test, so this relies on Fits() refusing only when the free room is
    // known.
    const FileSystemRoom& free = *room.Room();
    // Picks the shortage to report. With 95 files free, 90 pictures and a reserve of 10, the sum
    // is at least 100, so files are named; without a count of free files the bytes are.
    if (free.freeFiles &&
        survey.files + RoomBudget::kOwnFiles + limits.freeFilesReserve > *free.freeFiles)
        return Refusal{PackRefusal::NoSpace,
                       "The pack holds " + std::to_string(survey.files) +
                           " pictures, but the disk has room for only " +
                           std::to_string(*free.freeFiles) + " more files, and " +
                           std::to_string(limits.freeFilesReserve) + " of them must stay free."};
    return Refusal{PackRefusal::NoSpace,
                   "The pack would take " + MegabytesText(survey.diskBytes) +
                       " on the disk, but only " + MegabytesText(free.freeBytes) +
                       " are free and " + MegabytesText(limits.freeSpaceReserve) +
                       " must stay free."};
}

std::optional<Refusal> RefuseByStream(const PackReader& reader, const ArchivePackLimits& limits)
{
    switch (reader.StreamFailure()) {
    case PackStreamFailure::Corrupt:
        return Refusal{PackRefusal::Damaged,
                       "The pack is damaged: its compressed data is corrupt (" + reader.Error() +
                           ")."};
    case PackStreamFailure::TooMuchMemory:
        return Refusal{PackRefusal::TooLarge, "Unpacking the pack would take " +
                                                  MegabytesText(reader.MemoryNeeded()) +
                                                  " of memory, more than the " +
                                                  MegabytesText(limits.maxUnpackMemory) +
                                                  " a pack may take."};
    // Listed by name instead of under a default, so that a compiler can warn when a new kind of
    // failure is not handled here.
    case PackStreamFailure::None:
    case PackStreamFailure::Truncated:
    case PackStreamFailure::ReadError: break;
    }
    return std::nullopt;
}
