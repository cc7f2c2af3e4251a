/*
 * Installs the still pictures of an archive in two stages: a survey that sizes the pack and can
 * refuse it before the Stills folder is opened, then a reading that checks and writes the members.
 * The survey comes from the xz index where that yields one, otherwise from a full reading. After a
 * full reading (`counted`) each picture goes into place as soon as it is written. After an index
 * survey the pictures wait in PendingStills until the stream has been checked to its end. A stop
 * midway marks the summary incomplete, and finished pictures can still stay.
 */
#include "calendar/core/packs/ArchivePackInstaller.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <utility>

#include "calendar/core/packs/InstallFolder.h"
#include "calendar/core/packs/MemberCheck.h"
#include "calendar/core/packs/PackReader.h"
#include "calendar/core/packs/PackRoom.h"
#include "calendar/core/packs/PackSurvey.h"
#include "calendar/core/packs/StillsFolderWriter.h"

namespace {

const char* const kBeyondSurvey = "The archive holds more than it showed before the install began.";
const char* const kCancelledText = "The install was cancelled.";

// NoRoom is kept apart from Damage because Run turns it into a refusal of the whole pack while the
// pictures are still pending. Damage also covers a Stills folder that cannot be written.
enum class StopKind { None, Damage, NoRoom, Cancelled };

// `refusal` and `stop` are judged separately: a refusal with StopKind::None costs this one member,
// while any other stop ends the install once the member has been listed. `bytes` is what Run takes
// off the budget, 0 for a refused member.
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

// Reads errno, so it must be called straight after the failed call, before anything else can
// change it.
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
    // These endings concern the one member: its refusal stands and the install goes on to the next
    // header.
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
                    const ArchivePackLimits& limits, RoomBudget& room,
                    const std::optional<FileOwner>& owner)
        : reader_(reader), stills_(stills), folder_(folder), pending_(pending), limits_(limits),
          room_(room), owner_(owner)
    {
    }

    // TooManyMembers and NoRoom come back only for a pack that was not counted, while no picture
    // has been renamed yet, so the caller can refuse it whole. For a counted pack the same trouble
    // is Finished with the summary marked as stopped.
    enum class Result { Finished, TooManyMembers, NoRoom };

    // Pictures go into place at once, or into `pending` when the members were not counted first.
    Result Run(const Survey& survey, std::uint64_t archiveBytes,
               const ArchivePackProgressCallback& progress,
               const ArchivePackCancelCheck& cancelled, ArchivePackSummary& summary);

private:
    WriteOutcome WriteMember(archive_entry* entry, const std::string& name,
                             std::uint64_t memberNumber, std::uint64_t budget);

    // The reader, limits, room and owner are held by reference and the two descriptors are not
    // closed here, so all of them must outlive the installer. `pending_` is null for a counted
    // pack.
    PackReader& reader_;
    int stills_;
    int folder_;
    PendingStills* pending_;
    const ArchivePackLimits& limits_;
    RoomBudget& room_;
    const std::optional<FileOwner>& owner_;
};

// Writes one member into the install folder and, once it is on the disk, renames it into place,
// or leaves the rename to `pending` when there is one. `budget` is what the pack may still write:
// data beyond it is never written, and a member that needs more ends the install (the archive
// was changed, or its xz index lied).
WriteOutcome MemberInstaller::WriteMember(archive_entry* entry, const std::string& name,
                                          std::uint64_t memberNumber, std::uint64_t budget)
{
    // A member may come without a size. Its room is then tested block by block during the reading
    // instead of once before it.
    const bool sized = archive_entry_size_is_set(entry);
    const auto declared = sized ? static_cast<std::uint64_t>(archive_entry_size(entry)) : 0;
    if (sized && declared > budget)
        return Stop(MemberRefusal::Damaged, StopKind::Damage, kBeyondSurvey);
    if (sized && !room_.FitsFile(declared, name.size()))
        return Stop(MemberRefusal::WriteFailed, StopKind::NoRoom, kNoRoomText);
    NewStillFile temporary(folder_, stills_, memberNumber, owner_);
    if (!temporary.IsOpen())
        return Stop(MemberRefusal::WriteFailed, StopKind::Damage, WriteFailedText());
    // Data past the declared size counts as too large as well: with 3,000 bytes declared and
    // 10,000 allowed the limit is 3,000, and with no declared size it is 10,000.
    const std::uint64_t limit =
        sized ? std::min(declared, limits_.maxPictureBytes) : limits_.maxPictureBytes;
    // The end of the furthest block written, not a sum of block sizes, because blocks carry
    // offsets and may leave holes between them.
    std::uint64_t end = 0;
    enum class Problem { None, TooLarge, NoRoom, WriteFailed } problem = Problem::None;
    std::string writeError;
    bool overBudget = false;
    // A callback that returns false ends the reading, and `problem` carries the reason out to the
    // tests below.
    const PackData data = reader_.ReadData(
        [&](const void* block, std::size_t size, std::uint64_t offset) {
            // Tested ahead of the budget, so that an oversized member is refused alone. With a
            // limit of 2,000 and a budget of 500, a block reaching 1,500 only sets `overBudget`,
            // and a later one reaching 2,100 makes the member TooLarge and lets the install go on.
            if (offset + size > limit) {
                problem = Problem::TooLarge;
                return false;
            }
            // Read on without writing: the member may yet prove too large for a picture, which
            // the first reading left out of the budget.
            overBudget = overBudget || offset + size > budget;
            // Only a member without a declared size gets here, since a declared size above the
            // budget was turned away before the file was made.
            if (overBudget) return true;
            if (!sized && !room_.FitsFile(offset + size, name.size())) {
                problem = Problem::NoRoom;
                return false;
            }
            if (!temporary.WriteAt(block, size, offset)) {
                problem = Problem::WriteFailed;
                // Taken inside the callback, before the rest of the reading can change errno.
                writeError = WriteFailedText();
                return false;
            }
            end = std::max(end, offset + size);
            return true;
        },
        false);
    // The callback's own reasons are looked at before `data`; otherwise a full disk or a failed
    // write would be reported as a damaged member.
    if (problem == Problem::NoRoom)
        return Stop(MemberRefusal::WriteFailed, StopKind::NoRoom, kNoRoomText);
    if (problem == Problem::WriteFailed)
        return Stop(MemberRefusal::WriteFailed, StopKind::Damage, writeError);
    // The rest of the member is read and dropped to bring the reader to the next header. That
    // reading can itself meet damage or a cancel, so its result decides whether the install goes
    // on.
    if (problem == Problem::TooLarge)
        return StopOfReading(reader_.ReadData({}, true), reader_, MemberRefusal::TooLarge);
    if (data != PackData::End) return StopOfReading(data, reader_, MemberRefusal::Damaged);
    // The member ended within the picture limit but beyond the budget, say 700 bytes with 500
    // left. The survey did not allow for it, so the install ends.
    if (overBudget) return Stop(MemberRefusal::Damaged, StopKind::Damage, kBeyondSurvey);
    // A sparse member may end in a hole.
    if (sized && limit > end && temporary.Truncate(limit)) end = limit;
    // Closed before the room is taken and the name given, because a write error may show itself
    // only at this point.
    if (!temporary.Close())
        return Stop(MemberRefusal::WriteFailed, StopKind::Damage, WriteFailedText());
    room_.Take(end, name.size());
    if (pending_ != nullptr) {
        // Reported as written although it is not in place yet; RenamePending later lists it as
        // installed or refused.
        pending_->Add(temporary.Release(), name);
        return {std::nullopt, StopKind::None, {}, end};
    }
    if (!temporary.RenameTo(name)) {
        // The name was free when Run asked NameExists and has been taken since. That costs this
        // member only, while any other rename error ends the install.
        if (errno == EEXIST) return {MemberRefusal::Exists, StopKind::None, {}, 0};
        return Stop(MemberRefusal::WriteFailed, StopKind::Damage,
                    "Cannot name a picture in the Stills folder: " +
                        std::string(std::strerror(errno)));
    }
    return {std::nullopt, StopKind::None, {}, end};
}

void ListInstalled(ArchivePackSummary& summary, const std::string& name)
{
    // The list stops growing at kMaxListedMembers but the count goes on, so the count is the
    // figure to rely on. ListRefused works the same way.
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

// The pictures kept back go into place, except where a picture of the same name came first
// (two members of one name).
void RenamePending(PendingStills& pending, ArchivePackSummary& summary)
{
    // Run looks for a name only in the Stills folder, so two pending members of one name both pass
    // there and clash here, where the later one is refused.
    pending.RenameAll([&summary](const std::string& name, bool renamed) {
        if (renamed) {
            ListInstalled(summary, name);
        } else {
            // Relies on errno still being that of the failed rename when RenameAll makes this
            // call.
            ListRefused(summary, name,
                        errno == EEXIST ? MemberRefusal::Exists : MemberRefusal::WriteFailed);
        }
    });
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
        if (header == PackHeader::OverBound) {
            MarkStopped(summary, kBeyondSurvey);
            return Result::Finished;
        }
        // TooManyEntries is let through because its meaning depends on how the pack was surveyed,
        // which the member test below settles.
        if (header != PackHeader::Member && header != PackHeader::TooManyEntries) {
            MarkStopped(summary, "The archive is damaged: " + reader_.Error());
            return Result::Finished;
        }
        // Tested before the member is looked at: with a maximum of 3, the fourth header ends the
        // run. A counted pack passed its survey, so here it has shown more than before, whereas an
        // uncounted one is refused whole.
        if (counts.membersDone >= limits_.maxMembers || header == PackHeader::TooManyEntries) {
            if (!survey.counted) return Result::TooManyMembers;
            MarkStopped(summary, kBeyondSurvey);
            return Result::Finished;
        }
        const MemberCheck check = CheckMember(reader_, entry, limits_);
        WriteOutcome outcome;
        // A refusal by CheckMember comes first, so NameExists is asked only about a member that
        // passed. When the name alone is the trouble, `value_or` supplies Exists.
        if (check.refusal || NameExists(stills_, check.stillName)) {
            const MemberRefusal refusal = check.refusal.value_or(MemberRefusal::Exists);
            // A refused member's data must still be read past, and damage or a cancel met on the
            // way stops the install like one met while writing.
            outcome = StopOfReading(reader_.ReadData({}, true), reader_, refusal);
            // A silent member is missing from the refused list and its count, yet still counts in
            // `membersDone` and so towards the maximum.
            if (!check.silent) ListRefused(summary, check.name, refusal);
        } else {
            // The subtraction cannot wrap below zero, because WriteMember never writes past the
            // budget it is given: 1,000 surveyed bytes with 400 written leave 600 for this member.
            outcome = WriteMember(entry, check.stillName, counts.membersDone,
                                  survey.bytes - bytesWritten);
            if (outcome.refusal) {
                ListRefused(summary, check.name, *outcome.refusal);
            } else {
                // Pending pictures are left to RenamePending, since their rename can still fail,
                // but the progress count includes them already.
                if (pending_ == nullptr) ListInstalled(summary, check.stillName);
                bytesWritten += outcome.bytes;
                ++counts.installed;
            }
        }
        ++counts.membersDone;
        // Keeps the progress from showing more members done than the total when the second reading
        // meets more than the survey did.
        if (survey.counted) counts.membersTotal = std::max(counts.membersTotal, counts.membersDone);
        counts.bytesRead = reader_.FileBytesRead();
        if (progress) progress(counts);
        // Acted on only after the counts and the progress call, so the member that caused the stop
        // is reported too.
        switch (outcome.stop) {
        case StopKind::None: break;
        case StopKind::NoRoom:
            // Nothing is in place yet, so the whole pack can be refused. A counted pack keeps the
            // pictures it has already put in place.
            if (pending_ != nullptr) return Result::NoRoom;
            MarkStopped(summary, outcome.why);
            return Result::Finished;
        case StopKind::Cancelled: MarkCancelled(summary); return Result::Finished;
        case StopKind::Damage: MarkStopped(summary, outcome.why); return Result::Finished;
        }
        // Asked between members as well, after the current one is finished and counted, so a
        // picture just written is kept.
        if (cancelled && cancelled()) {
            MarkCancelled(summary);
            return Result::Finished;
        }
    }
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

ArchivePackSummary Refused(Refusal refusal)
{
    return Refused(refusal.refusal, std::move(refusal.detail));
}

ArchivePackSummary RefusedOpening(PackOpening opening, const PackReader& reader,
                                  const ArchivePackLimits& limits)
{
    // The most exact reason is tried first; the reader's own error text serves only when neither
    // test explains the failure.
    if (opening == PackOpening::CompressedTwice) return CompressedTwice();
    if (auto refusal = RefuseByStream(reader, limits)) return Refused(std::move(*refusal));
    return Refused(PackRefusal::Unreadable, "The pack cannot be read: " + reader.Error());
}

// A Stills folder still to be made takes its room from the nearest folder above it that exists.
std::optional<FileSystemRoom> RoomFor(const std::string& stillsFolder)
{
    std::filesystem::path folder(stillsFolder);
    for (;;) {
        if (auto room = FileSystemRoomAt(folder.string())) return room;
        std::filesystem::path parent = folder.parent_path();
        // A relative name such as "Stills" has an empty parent, which stands for the current
        // directory. The climb ends when a folder is its own parent, as "/" is, or "." after this
        // step.
        if (parent.empty()) parent = ".";
        if (parent == folder) return std::nullopt;
        folder = std::move(parent);
    }
}

PackReadingLimits ReadingLimits(const ArchivePackLimits& limits, std::uint64_t unpackedBytes)
{
    return {unpackedBytes, limits.maxUnpackMemory, limits.maxMembers};
}

// What the summary of an install that installed and refused nothing says.
void MarkNothingInstalled(ArchivePackSummary& summary, const Survey& survey)
{
    // An install that listed anything, or was cancelled, already explains itself. A complete one
    // can still reach the next test when all its members were silent ones.
    if (summary.installedCount != 0 || summary.refusedCount != 0 || summary.cancelled) return;
    if (summary.complete) {
        summary.refusal = PackRefusal::NoPictures;
        summary.detail = "The pack holds no pictures.";
    } else if (survey.members == 0 && survey.counted) {
        // Stopped although the survey had found no members: the pack is refused as damaged, and
        // `detail` keeps the words MarkStopped put there.
        summary.refusal = PackRefusal::Damaged;
    }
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
    case MemberRefusal::UnreadableName: return "a name that cannot be read";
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
                                      const ArchivePackCancelCheck& cancelled,
                                      const std::optional<FileOwner>& owner)
{
    // Without O_NONBLOCK, opening a pipe would wait for a writer that may never come.
    const FileDescriptor pack(
        ::open(archivePath.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat packStatus {};
    if (pack.Get() < 0)
        return Refused(PackRefusal::Unreadable,
                       "The pack cannot be read: " + std::string(std::strerror(errno)));
    // The test is made on the open descriptor, so it holds for the very file that is read, even if
    // the path comes to name another one.
    if (::fstat(pack.Get(), &packStatus) != 0 || !S_ISREG(packStatus.st_mode))
        return Refused(PackRefusal::Unreadable, "The pack cannot be read: it is not a plain file.");
    const auto packBytes = static_cast<std::uint64_t>(packStatus.st_size);
    // A pack file larger than the unpacking limit is turned away before any of it is read.
    if (packBytes > limits.maxUnpackedBytes)
        return Refused(PackRefusal::TooLarge, TooLargePackFileText(limits));

    // Worked out before the Stills folder is opened, so a pack refused for its size or content
    // leaves that folder alone.
    RoomBudget room(RoomFor(stillsFolder), limits.freeSpaceReserve, limits.freeFilesReserve);
    std::optional<Survey> survey = SurveyFromXzIndex(pack.Get(), limits);
    if (!survey) {
        // Serves the survey only; the install starts a second reader on the same descriptor.
        PackReader reader(pack.Get(), ReadingLimits(limits, limits.maxUnpackedBytes), cancelled);
        if (const PackOpening opening = reader.Open(); opening != PackOpening::Open)
            return RefusedOpening(opening, reader, limits);
        survey = SurveyArchive(reader, limits, room.BlockBytes());
        // Looked at before the stream is judged, so that a reading the user broke off is reported
        // as cancelled and not as a fault of the pack.
        if (survey->cancelled) {
            ArchivePackSummary summary;
            MarkCancelled(summary);
            return summary;
        }
        if (!survey->compressedTwice) {
            if (auto refusal = RefuseByStream(reader, limits)) return Refused(std::move(*refusal));
        }
    }
    if (survey->compressedTwice) return CompressedTwice();
    if (auto refusal = RefuseBySize(*survey, room, limits)) return Refused(std::move(*refusal));

    const FileDescriptor stills = OpenStillsFolder(stillsFolder, owner);
    if (stills.Get() < 0)
        return Refused(PackRefusal::NoStillsFolder, "The Stills folder cannot be opened: " +
                                                        std::string(std::strerror(errno)));
    // Both clean-ups run before this install makes its own folder, so they cannot come across it.
    RemoveAbandonedInstallFolders(stills.Get());
    RemoveEarlierVersionLeftovers(stills.Get());
    // Declared before `pending`, which works with its descriptor, and therefore destroyed after
    // it.
    const InstallFolder folder(stills.Get(), owner);
    if (!folder.IsOpen()) return Refused(PackRefusal::NoStillsFolder, WriteFailedText());

    // A counted pack was read through within the bound; one sized by its xz index may unpack to
    // no more than the index declares.
    PackReader reader(pack.Get(),
                      ReadingLimits(limits, survey->counted ? limits.maxUnpackedBytes
                                                            : survey->unpacked),
                      cancelled);
    if (const PackOpening opening = reader.Open(); opening != PackOpening::Open)
        return RefusedOpening(opening, reader, limits);
    ArchivePackSummary summary;
    // Stays empty for a counted pack, whose installer gets a null pointer instead; RenamePending
    // then has nothing to do.
    PendingStills pending(folder.Get(), stills.Get());
    MemberInstaller installer(reader, stills.Get(), folder.Get(),
                              survey->counted ? nullptr : &pending, limits, room, owner);
    switch (installer.Run(*survey, packBytes, progress, cancelled, summary)) {
    case MemberInstaller::Result::Finished: break;
    case MemberInstaller::Result::TooManyMembers:
        return Refused(PackRefusal::TooManyMembers, TooManyMembersText(limits));
    case MemberInstaller::Result::NoRoom: return Refused(PackRefusal::NoSpace, kNoRoomText);
    }
    // A pack not read before the install keeps its pictures back to the end, so that a stream
    // that fails as a whole leaves nothing of it.
    if (!survey->counted) {
        // The last member can end before the compressed stream does, so the remainder is read here
        // to bring out a failure that shows only at its end.
        reader.CheckStreamToEnd();
        if (auto refusal = RefuseByStream(reader, limits)) return Refused(std::move(*refusal));
    }
    // Also reached after a cancel or a stop that the stream test let pass: the pictures finished
    // by then are put in place and the summary stays incomplete.
    RenamePending(pending, summary);
    // Must follow RenamePending, which fills the installed count of an uncounted pack; run
    // earlier, it would report a good pack as holding no pictures.
    MarkNothingInstalled(summary, *survey);
    return summary;
}
