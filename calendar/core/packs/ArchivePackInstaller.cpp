#include "calendar/core/packs/ArchivePackInstaller.h"

#include <archive.h>
#include <archive_entry.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "calendar/core/media/StillName.h"
#include "calendar/core/packs/StillsFolderWriter.h"
#include "calendar/core/packs/XzIndex.h"
#include "platform/base/FreeSpace.h"

namespace {

constexpr std::size_t kReadBlockBytes = 128 * 1024;

struct ArchiveFree {
    void operator()(archive* reader) const { archive_read_free(reader); }
};
using ArchiveReader = std::unique_ptr<archive, ArchiveFree>;

std::string ArchiveError(archive* reader)
{
    const char* text = archive_error_string(reader);
    return text != nullptr ? text : "unknown error";
}

// The forms a pack may take and nothing else: tar (plain, gzip or xz) and zip. Zip is read as a
// stream, front to back, so that its central directory is never held in memory.
ArchiveReader OpenArchive(const std::string& path, std::string& error)
{
    ArchiveReader reader(archive_read_new());
    if (!reader) {
        error = "out of memory";
        return nullptr;
    }
    archive_read_support_filter_gzip(reader.get());
    archive_read_support_filter_xz(reader.get());
    archive_read_support_format_tar(reader.get());
    archive_read_support_format_zip_streamable(reader.get());
    if (archive_read_open_filename(reader.get(), path.c_str(), kReadBlockBytes) != ARCHIVE_OK) {
        error = ArchiveError(reader.get());
        return nullptr;
    }
    return reader;
}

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
    } else if (!IsWellFormedStillName(path)) {
        check.refusal = MemberRefusal::NotStillName;
    } else if (archive_entry_size_is_set(entry) &&
               static_cast<std::uint64_t>(archive_entry_size(entry)) > limits.maxPictureBytes) {
        check.refusal = MemberRefusal::TooLarge;
    }
    check.stillName = path;
    return check;
}

// The bytes a member will write: its declared size, else what its data comes to, read no
// further than one byte past the limit. Nothing when the archive broke inside it.
std::optional<std::uint64_t> MemberBytes(archive* reader, archive_entry* entry,
                                         std::uint64_t limit)
{
    if (archive_entry_size_is_set(entry))
        return static_cast<std::uint64_t>(archive_entry_size(entry));
    std::uint64_t total = 0;
    for (;;) {
        const void* block = nullptr;
        std::size_t size = 0;
        la_int64_t offset = 0;
        const int result = archive_read_data_block(reader, &block, &size, &offset);
        if (result == ARCHIVE_EOF) return total;
        if (result < ARCHIVE_WARN || offset < 0) return std::nullopt;
        total = std::max(total, static_cast<std::uint64_t>(offset) + size);
        if (total > limit) return total;
    }
}

// The first reading: how many members, and how many bytes the members that would be written
// come to. Stops at the first damage; the second reading reports it.
struct Survey {
    std::uint64_t members = 0;
    std::uint64_t bytes = 0;  // no install writes more than this
    bool tooManyMembers = false;
    bool counted = true;      // false: only the bytes are known, the members were not counted
};

Survey SurveyArchive(archive* reader, const ArchivePackLimits& limits)
{
    Survey survey;
    archive_entry* entry = nullptr;
    for (int result = archive_read_next_header(reader, &entry);
         result == ARCHIVE_OK || result == ARCHIVE_WARN;
         result = archive_read_next_header(reader, &entry)) {
        if (++survey.members > limits.maxMembers) {
            survey.tooManyMembers = true;
            break;
        }
        if (CheckMember(entry, limits).refusal) continue;
        const auto bytes = MemberBytes(reader, entry, limits.maxPictureBytes);
        if (!bytes) break;
        if (*bytes <= limits.maxPictureBytes) survey.bytes += *bytes;
    }
    return survey;
}

// A tar archive compressed with xz declares its size in the xz index at its end, and a tar
// stores its members' data as it is, so that size bounds the bytes the members write without
// reading the archive through. Its members are not counted. Nothing when the pack is another form.
std::optional<Survey> SurveyFromXzIndex(const std::string& path)
{
    const std::optional<std::uint64_t> tarBytes = XzDeclaredSize(path);
    if (!tarBytes) return std::nullopt;
    std::string error;
    const ArchiveReader reader = OpenArchive(path, error);
    archive_entry* entry = nullptr;
    if (!reader || archive_read_next_header(reader.get(), &entry) < ARCHIVE_WARN ||
        (archive_format(reader.get()) & ARCHIVE_FORMAT_BASE_MASK) != ARCHIVE_FORMAT_TAR)
        return std::nullopt;
    return Survey{0, *tarBytes, false, false};
}

std::string TooManyMembersText(const ArchivePackLimits& limits)
{
    return "The pack holds more than " + std::to_string(limits.maxMembers) + " entries.";
}

std::string MegabytesText(std::uint64_t bytes)
{
    return std::to_string((bytes + (1 << 20) - 1) >> 20) + " MB";
}

// Refuses the whole pack before anything is written; empty when it may be installed.
std::optional<std::string> RefuseBySize(const Survey& survey, const std::string& stillsFolder,
                                        const ArchivePackLimits& limits, PackRefusal& refusal)
{
    if (survey.tooManyMembers) {
        refusal = PackRefusal::TooManyMembers;
        return TooManyMembersText(limits);
    }
    if (survey.bytes > limits.maxPackBytes) {
        refusal = PackRefusal::TooLarge;
        return "The pack would write " + MegabytesText(survey.bytes) + ", more than the " +
               MegabytesText(limits.maxPackBytes) + " a pack may write.";
    }
    // A Stills folder still to be made takes its room from its parent.
    auto free = FreeBytesAt(stillsFolder);
    if (!free) free = FreeBytesAt(stillsFolder + "/..");
    if (free && survey.bytes + limits.freeSpaceReserve > *free) {
        refusal = PackRefusal::NoSpace;
        return "The pack would write " + MegabytesText(survey.bytes) + " but only " +
               MegabytesText(*free) + " are free.";
    }
    return std::nullopt;
}

struct WriteOutcome {
    std::optional<MemberRefusal> refusal;  // none: installed
    std::string stop;                      // not empty: the install cannot go on
    std::uint64_t bytes = 0;
};

WriteOutcome Stop(MemberRefusal refusal, std::string why)
{
    return {refusal, std::move(why), 0};
}

const char* const kBeyondSurvey = "The archive holds more than it showed before the install began.";

// Writes one member under a temporary name and renames it into place, or leaves the rename to
// `pending` when there is one. `budget` is what the pack may still write: data beyond it is
// never written, and a member that needs more ends the install (the archive was changed, or its
// xz index lied).
WriteOutcome WriteMember(archive* reader, archive_entry* entry, int folder,
                         const std::string& name, std::uint64_t memberNumber, std::uint64_t budget,
                         PendingStills* pending, const ArchivePackLimits& limits)
{
    const bool sized = archive_entry_size_is_set(entry);
    if (sized && static_cast<std::uint64_t>(archive_entry_size(entry)) > budget)
        return Stop(MemberRefusal::Damaged, kBeyondSurvey);
    NewStillFile temporary(folder, memberNumber);
    if (!temporary.IsOpen())
        return Stop(MemberRefusal::WriteFailed,
                    "Cannot write into the Stills folder: " + std::string(std::strerror(errno)));
    const std::uint64_t limit =
        sized ? std::min<std::uint64_t>(archive_entry_size(entry), limits.maxPictureBytes)
              : limits.maxPictureBytes;
    std::uint64_t end = 0;
    bool overBudget = false;
    for (;;) {
        const void* block = nullptr;
        std::size_t size = 0;
        la_int64_t offset = 0;
        const int result = archive_read_data_block(reader, &block, &size, &offset);
        if (result == ARCHIVE_EOF) break;
        if (result == ARCHIVE_FATAL)
            return Stop(MemberRefusal::Damaged, "The archive is damaged: " + ArchiveError(reader));
        if (result < ARCHIVE_WARN) return {MemberRefusal::Damaged, {}, 0};
        if (offset < 0 || static_cast<std::uint64_t>(offset) + size > limit)
            return {MemberRefusal::TooLarge, {}, 0};
        // Read on without writing: the member may yet prove too large for a picture, which the
        // first reading left out of the budget.
        overBudget = overBudget || static_cast<std::uint64_t>(offset) + size > budget;
        if (overBudget) continue;
        if (!temporary.WriteAt(block, size, static_cast<std::uint64_t>(offset)))
            return Stop(MemberRefusal::WriteFailed,
                        "Cannot write into the Stills folder: " + std::string(std::strerror(errno)));
        end = std::max(end, static_cast<std::uint64_t>(offset) + size);
    }
    if (overBudget) return Stop(MemberRefusal::Damaged, kBeyondSurvey);
    // A sparse member may end in a hole.
    if (sized && limit > end && temporary.Truncate(limit))
        end = limit;
    if (!temporary.Close())
        return Stop(MemberRefusal::WriteFailed,
                    "Cannot write into the Stills folder: " + std::string(std::strerror(errno)));
    if (pending != nullptr) {
        pending->Add(temporary.Release(), name);
        return {std::nullopt, {}, end};
    }
    if (!temporary.RenameTo(name)) {
        if (errno == EEXIST) return {MemberRefusal::Exists, {}, 0};
        return Stop(MemberRefusal::WriteFailed,
                    "Cannot name a picture in the Stills folder: " +
                        std::string(std::strerror(errno)));
    }
    return {std::nullopt, {}, end};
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

// The install's reading: every member checked, the acceptable ones written. Pictures go into
// place at once, or into `pending` when the members were not counted first. False when the pack
// holds more entries than the limit.
bool InstallMembers(archive* reader, int folder, const Survey& survey, std::uint64_t archiveBytes,
                    PendingStills* pending, const ArchivePackLimits& limits,
                    const ArchivePackProgressCallback& progress, ArchivePackSummary& summary)
{
    ArchivePackProgress counts{0, survey.members, 0, 0, archiveBytes};
    std::uint64_t bytesWritten = 0;
    archive_entry* entry = nullptr;
    for (;;) {
        const int result = archive_read_next_header(reader, &entry);
        if (result == ARCHIVE_EOF) return true;
        if (result < ARCHIVE_WARN) {
            MarkStopped(summary, counts.membersDone == 0 && result == ARCHIVE_FATAL
                                     ? "The pack cannot be read: " + ArchiveError(reader)
                                     : "The archive is damaged: " + ArchiveError(reader));
            return true;
        }
        if (counts.membersDone >= limits.maxMembers) {
            if (!survey.counted) return false;
            MarkStopped(summary, kBeyondSurvey);
            return true;
        }
        const MemberCheck check = CheckMember(entry, limits);
        if (check.refusal) {
            if (!check.silent) ListRefused(summary, check.name, *check.refusal);
        } else if (NameExists(folder, check.stillName)) {
            ListRefused(summary, check.name, MemberRefusal::Exists);
        } else {
            const WriteOutcome outcome =
                WriteMember(reader, entry, folder, check.stillName, counts.membersDone,
                            survey.bytes - bytesWritten, pending, limits);
            if (outcome.refusal) {
                ListRefused(summary, check.name, *outcome.refusal);
            } else {
                if (pending == nullptr) ListInstalled(summary, check.stillName);
                bytesWritten += outcome.bytes;
                ++counts.installed;
            }
            if (!outcome.stop.empty()) MarkStopped(summary, outcome.stop);
        }
        ++counts.membersDone;
        if (survey.counted) counts.membersTotal = std::max(counts.membersTotal, counts.membersDone);
        counts.bytesRead =
            static_cast<std::uint64_t>(std::max<la_int64_t>(archive_filter_bytes(reader, -1), 0));
        if (progress) progress(counts);
        if (!summary.complete) return true;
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

std::uint64_t FileBytes(const std::string& path)
{
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 ? static_cast<std::uint64_t>(status.st_size) : 0;
}

ArchivePackSummary Refused(PackRefusal refusal, std::string detail)
{
    ArchivePackSummary summary;
    summary.refusal = refusal;
    summary.detail = std::move(detail);
    summary.complete = false;
    return summary;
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
                                      const ArchivePackLimits& limits)
{
    std::string error;
    std::optional<Survey> survey = SurveyFromXzIndex(archivePath);
    if (!survey) {
        const ArchiveReader reader = OpenArchive(archivePath, error);
        if (!reader) return Refused(PackRefusal::Unreadable, "The pack cannot be read: " + error);
        survey = SurveyArchive(reader.get(), limits);
    }
    PackRefusal refusal = PackRefusal::None;
    if (auto why = RefuseBySize(*survey, stillsFolder, limits, refusal))
        return Refused(refusal, std::move(*why));

    const FileDescriptor folder = OpenStillsFolder(stillsFolder);
    if (folder.Get() < 0)
        return Refused(PackRefusal::NoStillsFolder, "The Stills folder cannot be opened: " +
                                                        std::string(std::strerror(errno)));
    const ArchiveReader reader = OpenArchive(archivePath, error);
    if (!reader) return Refused(PackRefusal::Unreadable, "The pack cannot be read: " + error);
    ArchivePackSummary summary;
    PendingStills pending(folder.Get());
    if (!InstallMembers(reader.get(), folder.Get(), *survey, FileBytes(archivePath),
                        survey->counted ? nullptr : &pending, limits, progress, summary))
        return Refused(PackRefusal::TooManyMembers, TooManyMembersText(limits));
    RenamePending(pending, summary);
    if (summary.installedCount == 0 && summary.refusedCount == 0 && !summary.complete &&
        survey->members == 0 && survey->counted)
        summary.refusal = PackRefusal::Unreadable;
    return summary;
}
