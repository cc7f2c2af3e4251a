/*
 * Installs the still pictures of a tar or zip pack into the Stills folder by reading the archive
 * twice. InstallArchivePack first surveys it, counting members and adding up the bytes of those
 * that CheckMember accepts, and RefuseBySize can turn the whole pack down on those totals before
 * the folder is opened. The second reading checks each member again with the same CheckMember and
 * writes the accepted ones through WriteMember. A refused member is only listed in the summary and
 * the install goes on, while a fatal archive error or a failed write ends it and leaves the
 * pictures already installed in place.
 */
#include "calendar/options/packs/ArchivePackInstaller.h"

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "calendar/media/StillName.h"
#include "calendar/options/packs/StillsFolderWriter.h"
#include "platform/base/FreeSpace.h"

namespace {

constexpr std::size_t kReadBlockBytes = 128 * 1024;

// archive_read_free also closes the archive file, so dropping the pointer ends a reading on every
// return path.
struct ArchiveFree {
    void operator()(archive* reader) const { archive_read_free(reader); }
};
using ArchiveReader = std::unique_ptr<archive, ArchiveFree>;

// libarchive returns null when it has recorded no message, and a std::string must not be built
// from null. The text is copied because it belongs to the reader, which OpenArchive frees on
// return.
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
    // Filters and formats have to be registered before the open; a pack in any other form then
    // fails as unrecognised. Plain tar needs no filter.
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

// The result is a view into the caller's bytes, so they must outlive it. Repeated prefixes go too:
// "././a" becomes "a", and "./" becomes empty.
std::string_view WithoutLeadingDotSlash(std::string_view path)
{
    while (path.starts_with("./")) path.remove_prefix(2);
    return path;
}

// Compares whole steps between slashes, so "a/../b" is caught while "a..b" is not.
bool HasParentStep(std::string_view path)
{
    std::size_t start = 0;
    // The bound includes path.size() so that the last step, which no slash follows, is looked at;
    // substr accepts that position and gives an empty step.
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
    // Empty when the member may be written.
    std::optional<MemberRefusal> refusal;
    bool silent = false;                  // the archive's own top folder ("./"): not reported
};

// Judges a member by its header alone, without reading its data, so both readings apply the same
// rules. The first reason that fits is the one reported: "x/../y" counts as leaving Stills, not as
// lying in a folder.
MemberCheck CheckMember(archive_entry* entry, const ArchivePackLimits& limits)
{
    MemberCheck check;
    check.name = MemberName(entry);
    const std::string_view path = WithoutLeadingDotSlash(check.name);
    const auto type = archive_entry_filetype(entry);
    // Links are tested before the type because libarchive has no file type for a hard link; it
    // shows only in the link name.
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
        // Blocks carry their own offset and a sparse member skips its holes, so the size is the
        // furthest end reached: 100 bytes at offset 4096 give 4196.
        total = std::max(total, static_cast<std::uint64_t>(offset) + size);
        if (total > limit) return total;
    }
}

// The first reading: how many members, and how many bytes the members that would be written
// come to. Stops at the first damage; the second reading reports it.
struct Survey {
    std::uint64_t members = 0;
    std::uint64_t bytes = 0;
    bool tooManyMembers = false;
};

Survey SurveyArchive(archive* reader, const ArchivePackLimits& limits)
{
    Survey survey;
    archive_entry* entry = nullptr;
    for (int result = archive_read_next_header(reader, &entry);
         result == ARCHIVE_OK || result == ARCHIVE_WARN;
         result = archive_read_next_header(reader, &entry)) {
        // Every header counts, refused members and folders included. With a limit of 1000 the
        // survey stops at the 1001st, so a huge list is not read to its end.
        if (++survey.members > limits.maxMembers) {
            survey.tooManyMembers = true;
            break;
        }
        if (CheckMember(entry, limits).refusal) continue;
        const auto bytes = MemberBytes(reader, entry, limits.maxPictureBytes);
        if (!bytes) break;
        // A picture over the limit is left out of the sum because WriteMember refuses it and never
        // gives it its name.
        if (*bytes <= limits.maxPictureBytes) survey.bytes += *bytes;
    }
    return survey;
}

// Rounds up, so a single byte reads as 1 MB and 1,048,577 bytes as 2 MB.
std::string MegabytesText(std::uint64_t bytes)
{
    return std::to_string((bytes + (1 << 20) - 1) >> 20) + " MB";
}

// Refuses the whole pack before anything is written; empty when it may be installed.
std::optional<std::string> RefuseBySize(const Survey& survey, const std::string& stillsFolder,
                                        const ArchivePackLimits& limits, PackRefusal& refusal)
{
    // This comes first because the survey broke off at the limit, which leaves its byte sum
    // incomplete.
    if (survey.tooManyMembers) {
        refusal = PackRefusal::TooManyMembers;
        return "The pack holds more than " + std::to_string(limits.maxMembers) + " entries.";
    }
    if (survey.bytes > limits.maxPackBytes) {
        refusal = PackRefusal::TooLarge;
        return "The pack would write " + MegabytesText(survey.bytes) + ", more than the " +
               MegabytesText(limits.maxPackBytes) + " a pack may write.";
    }
    // A Stills folder still to be made takes its room from its parent.
    auto free = FreeBytesAt(stillsFolder);
    if (!free) free = FreeBytesAt(stillsFolder + "/..");
    // The reserve must still be free after the install; a pack that leaves exactly the reserve
    // passes. When the free space cannot be found out, the pack is not refused for it.
    if (free && survey.bytes + limits.freeSpaceReserve > *free) {
        refusal = PackRefusal::NoSpace;
        return "The pack would write " + MegabytesText(survey.bytes) + " but only " +
               MegabytesText(*free) + " are free.";
    }
    return std::nullopt;
}

// A refusal with an empty stop costs only this member; with a stop text the member is listed and
// the install ends as well.
struct WriteOutcome {
    std::optional<MemberRefusal> refusal;  // none: installed
    std::string stop;                      // not empty: the install cannot go on
    std::uint64_t bytes = 0;
};

WriteOutcome Stop(MemberRefusal refusal, std::string why)
{
    return {refusal, std::move(why), 0};
}

// Writes the data into a temporary file and gives it its real name only once everything is written
// and closed, so an unfinished picture never appears under a still's name. Early returns leave the
// temporary file to its destructor.
WriteOutcome WriteMember(archive* reader, archive_entry* entry, int folder,
                         const std::string& name, std::uint64_t memberNumber,
                         const ArchivePackLimits& limits)
{
    NewStillFile temporary(folder, memberNumber);
    if (!temporary.IsOpen())
        return Stop(MemberRefusal::WriteFailed,
                    "Cannot write into the Stills folder: " + std::string(std::strerror(errno)));
    const bool sized = archive_entry_size_is_set(entry);
    // A member may not grow past what its header declared: with 10,000 bytes declared, a block
    // ending at 10,001 is refused as too large. Without a declared size the picture limit alone
    // applies.
    const std::uint64_t limit =
        sized ? std::min<std::uint64_t>(archive_entry_size(entry), limits.maxPictureBytes)
              : limits.maxPictureBytes;
    std::uint64_t end = 0;
    for (;;) {
        const void* block = nullptr;
        std::size_t size = 0;
        la_int64_t offset = 0;
        const int result = archive_read_data_block(reader, &block, &size, &offset);
        if (result == ARCHIVE_EOF) break;
        // After a fatal error libarchive can read nothing more from this archive, so the install
        // stops. A lesser failure loses this member only, and the next header is still tried.
        if (result == ARCHIVE_FATAL)
            return Stop(MemberRefusal::Damaged, "The archive is damaged: " + ArchiveError(reader));
        if (result < ARCHIVE_WARN) return {MemberRefusal::Damaged, {}, 0};
        if (offset < 0 || static_cast<std::uint64_t>(offset) + size > limit)
            return {MemberRefusal::TooLarge, {}, 0};
        // Each block goes to its own offset, so the holes of a sparse member are kept as gaps.
        if (!temporary.WriteAt(block, size, static_cast<std::uint64_t>(offset)))
            return Stop(MemberRefusal::WriteFailed,
                        "Cannot write into the Stills folder: " + std::string(std::strerror(errno)));
        end = std::max(end, static_cast<std::uint64_t>(offset) + size);
    }
    // A sparse member may end in a hole.
    if (sized && limit > end && temporary.Truncate(limit))
        end = limit;
    if (!temporary.Close())
        return Stop(MemberRefusal::WriteFailed,
                    "Cannot write into the Stills folder: " + std::string(std::strerror(errno)));
    if (!temporary.RenameTo(name)) {
        // The name may have been taken since InstallMembers looked for it. That refuses this
        // member alone, whereas any other failure to rename would stop the install.
        if (errno == EEXIST) return {MemberRefusal::Exists, {}, 0};
        return Stop(MemberRefusal::WriteFailed,
                    "Cannot name a picture in the Stills folder: " +
                        std::string(std::strerror(errno)));
    }
    return {std::nullopt, {}, end};
}

// The list stops growing at kMaxListedMembers but the count goes on, so totals must be taken from
// installedCount, not from the list's size. ListRefused works the same way.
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

// The second reading: every member checked, the acceptable ones written.
void InstallMembers(archive* reader, int folder, const Survey& survey,
                    const ArchivePackLimits& limits, const ArchivePackProgressCallback& progress,
                    ArchivePackSummary& summary)
{
    ArchivePackProgress counts{0, survey.members, 0};
    std::uint64_t bytesWritten = 0;
    archive_entry* entry = nullptr;
    for (;;) {
        const int result = archive_read_next_header(reader, &entry);
        if (result == ARCHIVE_EOF) return;
        if (result < ARCHIVE_WARN) {
            // A fatal error before any member was handled means the file could not be read as a
            // pack at all; later it means damage partway through.
            MarkStopped(summary, counts.membersDone == 0 && result == ARCHIVE_FATAL
                                     ? "The pack cannot be read: " + ArchiveError(reader)
                                     : "The archive is damaged: " + ArchiveError(reader));
            return;
        }
        // The file is opened anew after the survey and may differ from what was measured, so both
        // pack limits are enforced again. The bytes are compared before each member, so the total
        // can pass the limit by one picture at most.
        if (counts.membersDone >= limits.maxMembers || bytesWritten > limits.maxPackBytes) {
            MarkStopped(summary, "The pack changed while it was installed.");
            return;
        }
        const MemberCheck check = CheckMember(entry, limits);
        if (check.refusal) {
            if (!check.silent) ListRefused(summary, check.name, *check.refusal);
        } else if (NameExists(folder, check.stillName)) {
            ListRefused(summary, check.name, MemberRefusal::Exists);
        } else {
            // membersDone grows with every member, so each temporary file of this run gets a
            // different number.
            const WriteOutcome outcome =
                WriteMember(reader, entry, folder, check.stillName, counts.membersDone, limits);
            if (outcome.refusal) {
                ListRefused(summary, check.name, *outcome.refusal);
            } else {
                ListInstalled(summary, check.stillName);
                bytesWritten += outcome.bytes;
                ++counts.installed;
            }
            if (!outcome.stop.empty()) MarkStopped(summary, outcome.stop);
        }
        ++counts.membersDone;
        // The survey stops at the first damage, while this reading can go on past a damaged
        // member. The total is raised so that progress never shows more done than there are.
        counts.membersTotal = std::max(counts.membersTotal, counts.membersDone);
        if (progress) progress(counts);
        // Tested only now so that the member that stopped the install is still counted and
        // reported to the callback.
        if (!summary.complete) return;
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

}  // namespace

// The switch has no default, so a compiler can warn when a new reason lacks its text; the last
// return serves values outside the enumeration.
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
    Survey survey;
    {
        // The block closes the first reader before anything else happens. The archive is read as a
        // stream that cannot be rewound, hence the second OpenArchive below.
        const ArchiveReader reader = OpenArchive(archivePath, error);
        if (!reader) return Refused(PackRefusal::Unreadable, "The pack cannot be read: " + error);
        survey = SurveyArchive(reader.get(), limits);
    }
    PackRefusal refusal = PackRefusal::None;
    if (auto why = RefuseBySize(survey, stillsFolder, limits, refusal))
        return Refused(refusal, std::move(*why));

    // Owns the descriptor until this function returns; InstallMembers and WriteMember only borrow
    // its number.
    const FileDescriptor folder = OpenStillsFolder(stillsFolder);
    if (folder.Get() < 0)
        return Refused(PackRefusal::NoStillsFolder, "The Stills folder cannot be opened: " +
                                                        std::string(std::strerror(errno)));
    const ArchiveReader reader = OpenArchive(archivePath, error);
    if (!reader) return Refused(PackRefusal::Unreadable, "The pack cannot be read: " + error);
    ArchivePackSummary summary;
    InstallMembers(reader.get(), folder.Get(), survey, limits, progress, summary);
    // When not even one header could be read in either reading, the outcome is turned into a
    // refusal of the whole pack, keeping the detail that InstallMembers set.
    if (summary.installedCount == 0 && summary.refusedCount == 0 && !summary.complete &&
        survey.members == 0)
        summary.refusal = PackRefusal::Unreadable;
    return summary;
}
