/*
 * Judges one archive entry by its header, before any of its data is read. The name loses its
 * leading "./" steps, then a chain of tests runs and the first that matches gives the refusal, so
 * their order decides which reason is reported. An entry that matches none gets no refusal here.
 */
#include "calendar/core/packs/MemberCheck.h"

#include <algorithm>
#include <string_view>

#include "calendar/core/media/StillName.h"
#include "calendar/core/packs/NameCharacters.h"
#include "calendar/core/packs/PackReader.h"
#include "platform/base/Cp1252.h"

namespace {

std::string_view WithoutLeadingDotSlash(std::string_view path)
{
    while (path.starts_with("./")) path.remove_prefix(2);
    return path;
}

bool HasParentStep(std::string_view path)
{
    // Whole steps are compared: "a/../b" gives "a", then "..", and is caught, while "a..b.jpg" is
    // a single step and passes.
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        if (path.substr(start, end - start) == "..") return true;
        start = end + 1;
    }
    return false;
}

// As the collection reads the name (UTF-8 when valid, else Windows-1252, whose unassigned bytes
// read as C1 controls).
bool HasControlCharacter(std::string_view name)
{
    const std::optional<std::u32string> text = Utf8ToCodePoints(BytesToUtf8(name));
    // A name that cannot be decoded cannot be examined, so it counts as having one.
    if (!text) return true;
    return std::any_of(text->begin(), text->end(), IsControlOrDirectionCharacter);
}

}  // namespace

MemberCheck CheckMember(const PackReader& reader, archive_entry* entry,
                        const ArchivePackLimits& limits)
{
    MemberCheck check;
    check.name = reader.Name(entry);
    // A view into check.name, which must therefore stay unchanged while path is in use.
    const std::string_view path = WithoutLeadingDotSlash(check.name);
    const auto type = archive_entry_filetype(entry);
    if (reader.Unlisted()) {
        check.refusal = MemberRefusal::Damaged;
    } else if (archive_entry_hardlink(entry) != nullptr ||
               archive_entry_symlink(entry) != nullptr || type == AE_IFLNK) {
        check.refusal = MemberRefusal::Link;
    } else if (type != AE_IFREG) {
        // The archive's entry for its own top folder, such as "./", is still refused but marked
        // silent.
        check.silent = type == AE_IFDIR && (path.empty() || path == "." || path == "./");
        check.refusal = MemberRefusal::NotRegularFile;
    } else if (reader.NameUnreadable(entry)) {
        // This test and the next come before the folder test, since "../a.jpg" holds a slash too.
        check.refusal = MemberRefusal::UnreadableName;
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
