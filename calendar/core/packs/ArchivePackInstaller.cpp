#include "calendar/core/packs/ArchivePackInstaller.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string_view>
#include <utility>

#include "calendar/core/media/StillName.h"
#include "calendar/core/packs/InstallFolder.h"
#include "calendar/core/packs/PackReader.h"
#include "calendar/core/packs/PackRoom.h"
#include "calendar/core/packs/StillsFolderWriter.h"
#include "calendar/core/packs/XzIndex.h"
#include "platform/base/Cp1252.h"

namespace {

// What the archive calls a member, as bytes; the UTF-8 form when the local form cannot be had.
std::string MemberName(archive_entry* entry)
{
    if (const char* name = archive_entry_pathname(entry)) return name;
    if (const char* name = archive_entry_pathname_utf8(entry)) return name;
    return {};
}

std::string_view WithoutLeadingDotSlash(std::string_view path)
{
    while (path.starts_with("./")) path.remove_prefix(2);
    return path;
}

bool HasParentStep(std::string_view path)
{
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        if (path.substr(start, end - start) == "..") return true;
        start = end + 1;
    }
    return false;
}

// As the collection reads the name (UTF-8 when valid, else Windows-1252, whose unassigned bytes
// read as C1 controls): a line feed would break the picture box and the summary, an escape
// would reach a terminal that lists the folder.
bool HasControlCharacter(std::string_view name)
{
    const std::optional<std::u32string> text = Utf8ToCodePoints(BytesToUtf8(name));
    if (!text) return true;
    return std::any_of(text->begin(), text->end(), [](char32_t character) {
        return character < 0x20 || (character >= 0x7F && character <= 0x9F);
    });
}

struct MemberCheck {
    std::string name;                     // as the archive gives it
    std::string stillName;                // the name it would get in Stills
    std::optional<MemberRefusal> refusal;
    bool silent = false;                  // the archive's own top folder ("./"): not reported
};

MemberCheck CheckMember(archive_entry* entry, const ArchivePackLimits& limits)
{
    MemberCheck check;
    check.name = MemberName(entry);
    const std::string_view path = WithoutLeadingDotSlash(check.name);
    const auto type = archive_entry_filetype(entry);
    if (archive_entry_hardlink(entry) != nullptr || archive_entry_symlink(entry) != nullptr ||
        type == AE_IFLNK) {
        check.refusal = MemberRefusal::Link;
    } else if (type != AE_IFREG) {
        check.silent = type == AE_IFDIR && (path.empty() || path == "." || path == "./");
        check.refusal = MemberRefusal::NotRegularFile;
    } else if (path.starts_with('/') || HasParentStep(path)) {
        check.refusal = MemberRefusal::LeavesStills;
    } else if (path.find('/') != std::string_view::npos) {
        check.refusal = MemberRefusal::InFolder;
    } else if (HasControlCharacter(path)) {
        check.refusal = MemberRefusal::ControlCharacter;
    } else if (!IsWellFormedStillName(path)) {
        check.refusal = MemberRefusal::NotStillName;
    } else if (archive_entry_size_is_set(entry) &&
               static_cast<std::uint64_t>(archive_entry_size(entry)) > limits.maxPictureBytes) {
        check.refusal = MemberRefusal::TooLarge;
    }
    check.stillName = path;
    return check;
}

// The first reading: how many members, what the members that would be written come to, and how
// far the archive unpacks. Stops at the first damage; the second reading reports it.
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

Survey SurveyArchive(PackReader& reader, const ArchivePackLimits& limits, std::uint64_t block)
{
    Survey survey;
    archive_entry* entry = nullptr;
    for (PackHeader header = reader.NextHeader(entry); header != PackHeader::End;
         header = reader.NextHeader(entry)) {
        survey.compressedTwice = header == PackHeader::CompressedTwice;
        if (header != PackHeader::Member) break;
        if (++survey.members > limits.maxMembers) {
            survey.tooManyMembers = true;
            break;
        }
        const MemberCheck check = CheckMember(entry, limits);
        std::uint64_t end = 0;
        const PackData data = reader.ReadData(
            [&end](const void*, std::size_t size, std::uint64_t offset) {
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
        if (!check.refusal && bytes <= limits.maxPictureBytes) {
            survey.bytes += bytes;
            survey.diskBytes += DiskBytes(bytes, check.stillName.size(), block);
            ++survey.files;
        }
        if (data != PackData::End && data != PackData::Damaged) break;
    }
    survey.unpacked = reader.Unpacked();
    return survey;
}

// A tar archive compressed with xz declares its size in the xz index at its end, and a tar
// stores its members' data as it is, so that size bounds both what the members write and what
// the reading unpacks, without reading the archive through. Its members are not counted.
// Nothing when the pack is another form.
std::optional<Survey> SurveyFromXzIndex(int packFd, const ArchivePackLimits& limits)
{
    const std::optional<std::uint64_t> tarBytes = XzDeclaredSize(packFd);
    if (!tarBytes) return std::nullopt;
    PackReader reader(packFd, limits.maxUnpackedBytes, {});
    archive_entry* entry = nullptr;
    if (reader.Open() != PackOpening::Open || reader.NextHeader(entry) != PackHeader::Member ||
        !reader.IsTar())
        return std::nullopt;
    Survey survey;
    survey.bytes = survey.diskBytes = survey.unpacked = *tarBytes;
    survey.overBound = *tarBytes > limits.maxUnpackedBytes;
    survey.counted = false;
    return survey;
}

std::string TooManyMembersText(const ArchivePackLimits& limits)
{
    return "The pack holds more than " + std::to_string(limits.maxMembers) + " entries.";
}

std::string MegabytesText(std::uint64_t bytes)
{
    return std::to_string((bytes + (1 << 20) - 1) >> 20) + " MB";
}

std::string TooLargeToUnpackText(const ArchivePackLimits& limits)
{
    return "The pack unpacks to more than " + MegabytesText(limits.maxUnpackedBytes) +
           ", the most a pack may unpack to.";
}

const char* const kNoRoomText =
    "The disk has no room for the pack's pictures: they would leave less free than must stay "
    "free.";

struct Refusal {
    PackRefusal refusal;
    std::string detail;
};

// Refuses the whole pack before anything is written; nothing when it may be installed.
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
    const FileSystemRoom& free = *room.Room();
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

const char* const kBeyondSurvey = "The archive holds more than it showed before the install began.";
const char* const kCancelledText = "The install was cancelled.";

enum class StopKind { None, Damage, NoRoom, Cancelled };

struct WriteOutcome {
    std::optional<MemberRefusal> refusal;  // none: installed
    StopKind stop = StopKind::None;        // not None: the install cannot go on
    std::string why;                       // the stop in words
    std::uint64_t bytes = 0;
};

WriteOutcome Stop(MemberRefusal refusal, StopKind kind, std::string why)
{
    return {refusal, kind, std::move(why), 0};
}

std::string WriteFailedText()
{
    return "Cannot write into the Stills folder: " + std::string(std::strerror(errno));
}

// What a reading that did not end well means for the install.
WriteOutcome StopOfReading(PackData data, const PackReader& reader, MemberRefusal refusal)
{
    switch (data) {
    case PackData::Broken:
        return Stop(refusal, StopKind::Damage, "The archive is damaged: " + reader.Error());
    case PackData::OverBound: return Stop(refusal, StopKind::Damage, kBeyondSurvey);
    case PackData::Cancelled: return Stop(refusal, StopKind::Cancelled, kCancelledText);
    case PackData::End:
    case PackData::Damaged:
    case PackData::Stopped: break;
    }
    return {refusal, StopKind::None, {}, 0};
}

// One install: the pack read a second time, every member checked, the acceptable ones written.
class MemberInstaller {
public:
    MemberInstaller(PackReader& reader, int stills, int folder, PendingStills* pending,
                    const ArchivePackLimits& limits, RoomBudget& room)
        : reader_(reader), stills_(stills), folder_(folder), pending_(pending), limits_(limits),
          room_(room)
    {
    }

    enum class Result { Finished, TooManyMembers, NoRoom };

    // Pictures go into place at once, or into `pending` when the members were not counted first.
    Result Run(const Survey& survey, std::uint64_t archiveBytes,
               const ArchivePackProgressCallback& progress,
               const ArchivePackCancelCheck& cancelled, ArchivePackSummary& summary);

private:
    WriteOutcome WriteMember(archive_entry* entry, const std::string& name,
                             std::uint64_t memberNumber, std::uint64_t budget);

    PackReader& reader_;
    int stills_;
    int folder_;
    PendingStills* pending_;
    const ArchivePackLimits& limits_;
    RoomBudget& room_;
};

// Writes one member into the install folder and renames it into place, or leaves the rename to
// `pending` when there is one. `budget` is what the pack may still write: data beyond it is
// never written, and a member that needs more ends the install (the archive was changed, or its
// xz index lied).
WriteOutcome MemberInstaller::WriteMember(archive_entry* entry, const std::string& name,
                                          std::uint64_t memberNumber, std::uint64_t budget)
{
    const bool sized = archive_entry_size_is_set(entry);
    const auto declared = sized ? static_cast<std::uint64_t>(archive_entry_size(entry)) : 0;
    if (sized && declared > budget)
        return Stop(MemberRefusal::Damaged, StopKind::Damage, kBeyondSurvey);
    if (sized && !room_.FitsFile(declared, name.size()))
        return Stop(MemberRefusal::WriteFailed, StopKind::NoRoom, kNoRoomText);
    NewStillFile temporary(folder_, stills_, memberNumber);
    if (!temporary.IsOpen())
        return Stop(MemberRefusal::WriteFailed, StopKind::Damage, WriteFailedText());
    const std::uint64_t limit =
        sized ? std::min(declared, limits_.maxPictureBytes) : limits_.maxPictureBytes;
    std::uint64_t end = 0;
    enum class Problem { None, TooLarge, NoRoom, WriteFailed } problem = Problem::None;
    std::string writeError;
    bool overBudget = false;
    const PackData data = reader_.ReadData(
        [&](const void* block, std::size_t size, std::uint64_t offset) {
            if (offset + size > limit) {
                problem = Problem::TooLarge;
                return false;
            }
            // Read on without writing: the member may yet prove too large for a picture, which
            // the first reading left out of the budget.
            overBudget = overBudget || offset + size > budget;
            if (overBudget) return true;
            if (!sized && !room_.FitsFile(offset + size, name.size())) {
                problem = Problem::NoRoom;
                return false;
            }
            if (!temporary.WriteAt(block, size, offset)) {
                problem = Problem::WriteFailed;
                writeError = WriteFailedText();
                return false;
            }
            end = std::max(end, offset + size);
            return true;
        },
        false);
    if (problem == Problem::NoRoom)
        return Stop(MemberRefusal::WriteFailed, StopKind::NoRoom, kNoRoomText);
    if (problem == Problem::WriteFailed)
        return Stop(MemberRefusal::WriteFailed, StopKind::Damage, writeError);
    if (problem == Problem::TooLarge)
        return StopOfReading(reader_.ReadData({}, true), reader_, MemberRefusal::TooLarge);
    if (data != PackData::End) return StopOfReading(data, reader_, MemberRefusal::Damaged);
    if (overBudget) return Stop(MemberRefusal::Damaged, StopKind::Damage, kBeyondSurvey);
    // A sparse member may end in a hole.
    if (sized && limit > end && temporary.Truncate(limit)) end = limit;
    if (!temporary.Close())
        return Stop(MemberRefusal::WriteFailed, StopKind::Damage, WriteFailedText());
    room_.Take(end, name.size());
    if (pending_ != nullptr) {
        pending_->Add(temporary.Release(), name);
        return {std::nullopt, StopKind::None, {}, end};
    }
    if (!temporary.RenameTo(name)) {
        if (errno == EEXIST) return {MemberRefusal::Exists, StopKind::None, {}, 0};
        return Stop(MemberRefusal::WriteFailed, StopKind::Damage,
                    "Cannot name a picture in the Stills folder: " +
                        std::string(std::strerror(errno)));
    }
    return {std::nullopt, StopKind::None, {}, end};
}

void ListInstalled(ArchivePackSummary& summary, const std::string& name)
{
    if (summary.installed.size() < kMaxListedMembers) summary.installed.push_back(name);
    ++summary.installedCount;
}

void ListRefused(ArchivePackSummary& summary, const std::string& name, MemberRefusal reason)
{
    if (summary.refused.size() < kMaxListedMembers) summary.refused.push_back({name, reason});
    ++summary.refusedCount;
}

void MarkStopped(ArchivePackSummary& summary, std::string why)
{
    summary.complete = false;
    summary.detail = std::move(why);
}

void MarkCancelled(ArchivePackSummary& summary)
{
    summary.cancelled = true;
    MarkStopped(summary, kCancelledText);
}

MemberInstaller::Result MemberInstaller::Run(const Survey& survey, std::uint64_t archiveBytes,
                                             const ArchivePackProgressCallback& progress,
                                             const ArchivePackCancelCheck& cancelled,
                                             ArchivePackSummary& summary)
{
    ArchivePackProgress counts{0, survey.members, 0, 0, archiveBytes};
    std::uint64_t bytesWritten = 0;
    archive_entry* entry = nullptr;
    for (;;) {
        const PackHeader header = reader_.NextHeader(entry);
        if (header == PackHeader::End) return Result::Finished;
        if (header != PackHeader::Member) {
            MarkStopped(summary, counts.membersDone == 0
                                     ? "The pack cannot be read: " + reader_.Error()
                                     : "The archive is damaged: " + reader_.Error());
            return Result::Finished;
        }
        if (counts.membersDone >= limits_.maxMembers) {
            if (!survey.counted) return Result::TooManyMembers;
            MarkStopped(summary, kBeyondSurvey);
            return Result::Finished;
        }
        const MemberCheck check = CheckMember(entry, limits_);
        WriteOutcome outcome;
        if (check.refusal || NameExists(stills_, check.stillName)) {
            const MemberRefusal refusal = check.refusal.value_or(MemberRefusal::Exists);
            outcome = StopOfReading(reader_.ReadData({}, true), reader_, refusal);
            if (!check.silent) ListRefused(summary, check.name, refusal);
        } else {
            outcome = WriteMember(entry, check.stillName, counts.membersDone,
                                  survey.bytes - bytesWritten);
            if (outcome.refusal) {
                ListRefused(summary, check.name, *outcome.refusal);
            } else {
                if (pending_ == nullptr) ListInstalled(summary, check.stillName);
                bytesWritten += outcome.bytes;
                ++counts.installed;
            }
        }
        ++counts.membersDone;
        if (survey.counted) counts.membersTotal = std::max(counts.membersTotal, counts.membersDone);
        counts.bytesRead = reader_.FileBytesRead();
        if (progress) progress(counts);
        switch (outcome.stop) {
        case StopKind::None: break;
        case StopKind::NoRoom:
            if (pending_ != nullptr) return Result::NoRoom;
            MarkStopped(summary, outcome.why);
            return Result::Finished;
        case StopKind::Cancelled: MarkCancelled(summary); return Result::Finished;
        case StopKind::Damage: MarkStopped(summary, outcome.why); return Result::Finished;
        }
        if (cancelled && cancelled()) {
            MarkCancelled(summary);
            return Result::Finished;
        }
    }
}

// The pictures kept back go into place, except where a picture of the same name came first
// (two members of one name).
void RenamePending(PendingStills& pending, ArchivePackSummary& summary)
{
    pending.RenameAll([&summary](const std::string& name, bool renamed) {
        if (renamed) {
            ListInstalled(summary, name);
        } else {
            ListRefused(summary, name,
                        errno == EEXIST ? MemberRefusal::Exists : MemberRefusal::WriteFailed);
        }
    });
}

ArchivePackSummary Refused(PackRefusal refusal, std::string detail)
{
    ArchivePackSummary summary;
    summary.refusal = refusal;
    summary.detail = std::move(detail);
    summary.complete = false;
    return summary;
}

ArchivePackSummary CompressedTwice()
{
    return Refused(PackRefusal::CompressedTwice,
                   "The pack is compressed more than once (gzip inside xz, say), which no image "
                   "pack needs.");
}

ArchivePackSummary RefusedOpening(PackOpening opening, const PackReader& reader)
{
    if (opening == PackOpening::CompressedTwice) return CompressedTwice();
    return Refused(PackRefusal::Unreadable, "The pack cannot be read: " + reader.Error());
}

// A Stills folder still to be made takes its room from its parent.
std::optional<FileSystemRoom> RoomFor(const std::string& stillsFolder)
{
    if (auto room = FileSystemRoomAt(stillsFolder)) return room;
    return FileSystemRoomAt(stillsFolder + "/..");
}

}  // namespace

const char* MemberRefusalText(MemberRefusal reason)
{
    switch (reason) {
    case MemberRefusal::NotRegularFile: return "not a plain file";
    case MemberRefusal::Link: return "a link";
    case MemberRefusal::LeavesStills: return "a path outside the Stills folder";
    case MemberRefusal::InFolder: return "inside a folder";
    case MemberRefusal::NotStillName: return "not the name of a still picture";
    case MemberRefusal::ControlCharacter: return "a name with control characters";
    case MemberRefusal::Exists: return "a picture of this name is there already";
    case MemberRefusal::TooLarge: return "too large for a picture";
    case MemberRefusal::Damaged: return "damaged";
    case MemberRefusal::WriteFailed: return "could not be written";
    }
    return "refused";
}

ArchivePackSummary InstallArchivePack(const std::string& archivePath,
                                      const std::string& stillsFolder,
                                      const ArchivePackProgressCallback& progress,
                                      const ArchivePackLimits& limits,
                                      const ArchivePackCancelCheck& cancelled)
{
    // Without O_NONBLOCK, opening a pipe would wait for a writer that may never come.
    const FileDescriptor pack(
        ::open(archivePath.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat packStatus {};
    if (pack.Get() < 0)
        return Refused(PackRefusal::Unreadable,
                       "The pack cannot be read: " + std::string(std::strerror(errno)));
    if (::fstat(pack.Get(), &packStatus) != 0 || !S_ISREG(packStatus.st_mode))
        return Refused(PackRefusal::Unreadable, "The pack cannot be read: it is not a plain file.");
    const auto packBytes = static_cast<std::uint64_t>(packStatus.st_size);
    if (packBytes > limits.maxUnpackedBytes)
        return Refused(PackRefusal::TooLarge, TooLargeToUnpackText(limits));

    RoomBudget room(RoomFor(stillsFolder), limits.freeSpaceReserve, limits.freeFilesReserve);
    std::optional<Survey> survey = SurveyFromXzIndex(pack.Get(), limits);
    if (!survey) {
        PackReader reader(pack.Get(), limits.maxUnpackedBytes, cancelled);
        if (const PackOpening opening = reader.Open(); opening != PackOpening::Open)
            return RefusedOpening(opening, reader);
        survey = SurveyArchive(reader, limits, room.BlockBytes());
    }
    if (survey->compressedTwice) return CompressedTwice();
    if (survey->cancelled) {
        ArchivePackSummary summary;
        MarkCancelled(summary);
        return summary;
    }
    if (auto refusal = RefuseBySize(*survey, room, limits))
        return Refused(refusal->refusal, std::move(refusal->detail));

    const FileDescriptor stills = OpenStillsFolder(stillsFolder);
    if (stills.Get() < 0)
        return Refused(PackRefusal::NoStillsFolder, "The Stills folder cannot be opened: " +
                                                        std::string(std::strerror(errno)));
    RemoveAbandonedInstallFolders(stills.Get());
    RemoveEarlierVersionLeftovers(stills.Get());
    const InstallFolder folder(stills.Get());
    if (!folder.IsOpen()) return Refused(PackRefusal::NoStillsFolder, WriteFailedText());

    // A counted pack was read through within the bound; one sized by its xz index may unpack to
    // no more than the index declares.
    PackReader reader(pack.Get(), survey->counted ? limits.maxUnpackedBytes : survey->unpacked,
                      cancelled);
    if (const PackOpening opening = reader.Open(); opening != PackOpening::Open)
        return RefusedOpening(opening, reader);
    ArchivePackSummary summary;
    PendingStills pending(folder.Get(), stills.Get());
    MemberInstaller installer(reader, stills.Get(), folder.Get(),
                              survey->counted ? nullptr : &pending, limits, room);
    switch (installer.Run(*survey, packBytes, progress, cancelled, summary)) {
    case MemberInstaller::Result::Finished: break;
    case MemberInstaller::Result::TooManyMembers:
        return Refused(PackRefusal::TooManyMembers, TooManyMembersText(limits));
    case MemberInstaller::Result::NoRoom: return Refused(PackRefusal::NoSpace, kNoRoomText);
    }
    RenamePending(pending, summary);
    if (summary.installedCount == 0 && summary.refusedCount == 0 && !summary.complete &&
        survey->members == 0 && survey->counted && !summary.cancelled)
        summary.refusal = PackRefusal::Unreadable;
    return summary;
}
