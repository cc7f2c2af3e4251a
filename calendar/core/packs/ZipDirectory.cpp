#include "calendar/core/packs/ZipDirectory.h"

#include <archive_entry.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string_view>

namespace {

constexpr std::size_t kEndRecordBytes = 22;
constexpr std::size_t kLongestComment = 0xFFFF;
constexpr std::size_t kZip64LocatorBytes = 20;
constexpr std::size_t kZip64EndRecordBytes = 56;
constexpr std::size_t kEntryBytes = 46;
constexpr std::size_t kLocalHeaderBytes = 30;
// Between one entry's data and the next local header stands at most a data descriptor; a
// header's name and extra field take up to 64 KiB each.
constexpr std::uint64_t kLongestLocalSearch = 24 + kLocalHeaderBytes + 2 * 0xFFFF;
constexpr unsigned kHostUnix = 3;
constexpr unsigned kHostMacOsX = 19;
constexpr std::uint32_t kDosFolder = 0x10;
constexpr std::uint32_t kUnset32 = 0xFFFFFFFF;

std::uint64_t Little(std::string_view bytes, std::size_t at, std::size_t width)
{
    std::uint64_t value = 0;
    for (std::size_t i = width; i-- > 0;)
        value = (value << 8) | static_cast<std::uint8_t>(bytes[at + i]);
    return value;
}

// `size` bytes at `offset`, or nothing when the file holds fewer.
std::optional<std::string> ReadAt(int fd, std::uint64_t offset, std::size_t size)
{
    std::string bytes(size, '\0');
    std::size_t done = 0;
    while (done < size) {
        const ssize_t got = ::pread(fd, bytes.data() + done, size - done,
                                    static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return std::nullopt;
        done += static_cast<std::size_t>(got);
    }
    return bytes;
}

// The central directory's place: where it starts and how long it is, by the end record (and
// the Zip64 end record it points to, where the first cannot hold the numbers).
struct DirectoryPlace {
    std::uint64_t offset = 0;
    std::uint64_t size = 0;
};

std::optional<DirectoryPlace> FindDirectory(int fd, std::uint64_t fileSize)
{
    if (fileSize < kEndRecordBytes) return std::nullopt;
    const auto tailSize = static_cast<std::size_t>(
        std::min<std::uint64_t>(fileSize, kEndRecordBytes + kLongestComment));
    const std::uint64_t tailOffset = fileSize - tailSize;
    const std::optional<std::string> tail = ReadAt(fd, tailOffset, tailSize);
    if (!tail) return std::nullopt;
    const std::size_t end = tail->rfind("PK\x05\x06", tailSize - kEndRecordBytes);
    if (end == std::string::npos) return std::nullopt;
    DirectoryPlace place{Little(*tail, end + 16, 4), Little(*tail, end + 12, 4)};
    std::uint64_t directoryEnd = tailOffset + end;
    if ((place.offset == kUnset32 || place.size == kUnset32) && end >= kZip64LocatorBytes &&
        tail->compare(end - kZip64LocatorBytes, 4, "PK\x06\x07") == 0) {
        const std::uint64_t recordOffset = Little(*tail, end - kZip64LocatorBytes + 8, 8);
        const std::optional<std::string> record = ReadAt(fd, recordOffset, kZip64EndRecordBytes);
        if (!record || record->compare(0, 4, "PK\x06\x06") != 0) return std::nullopt;
        place = {Little(*record, 48, 8), Little(*record, 40, 8)};
        directoryEnd = recordOffset;
    }
    if (place.offset > directoryEnd || place.size > directoryEnd - place.offset)
        return std::nullopt;
    return place;
}

// Reads a stretch of the file front to back in blocks.
class FileStretch {
public:
    FileStretch(int fd, std::uint64_t offset, std::uint64_t size)
        : fd_(fd), offset_(offset), left_(size)
    {
    }

    // The next `size` bytes, or nothing when the stretch or the file ends first.
    std::optional<std::string_view> Take(std::size_t size)
    {
        if (size > left_) return std::nullopt;
        if (buffered_.size() - used_ < size) {
            buffered_.erase(0, used_);
            used_ = 0;
            const std::size_t want = static_cast<std::size_t>(
                std::min<std::uint64_t>(std::max(size, kBlock), left_) - buffered_.size());
            const std::optional<std::string> more = ReadAt(fd_, offset_, want);
            if (!more) return std::nullopt;
            offset_ += want;
            buffered_ += *more;
        }
        const std::string_view taken = std::string_view(buffered_).substr(used_, size);
        used_ += size;
        left_ -= size;
        return taken;
    }
    bool AtEnd() const { return left_ == 0; }

private:
    static constexpr std::size_t kBlock = 64 * 1024;
    int fd_;
    std::uint64_t offset_;  // of the file, after what is buffered
    std::uint64_t left_;    // of the stretch, after what was taken
    std::string buffered_;
    std::size_t used_ = 0;
};

// The local header's offset from the Zip64 extra field, which holds the sizes first where their
// own fields are unset.
std::optional<std::uint64_t> Zip64Offset(std::string_view extra, bool sizeUnset,
                                         bool compressedSizeUnset)
{
    for (std::size_t at = 0; at + 4 <= extra.size();) {
        const auto id = Little(extra, at, 2);
        const auto size = static_cast<std::size_t>(Little(extra, at + 2, 2));
        if (at + 4 + size > extra.size()) break;
        if (id == 0x0001) {
            const std::size_t skipped = (sizeUnset ? 8 : 0) + (compressedSizeUnset ? 8 : 0);
            if (skipped + 8 > size) return std::nullopt;
            return Little(extra, at + 4 + skipped, 8);
        }
        at += 4 + size;
    }
    return std::nullopt;
}

// What kind of file an entry is. A name ending in '/' or the MS-DOS folder attribute is a
// folder; a zip made on Unix records the mode in the attributes' upper half; anything else is a
// plain file, as on the systems whose zips record no kind.
unsigned KindOf(unsigned host, std::uint32_t attributes, bool namedAsFolder)
{
    if (namedAsFolder || (attributes & kDosFolder) != 0) return AE_IFDIR;
    const unsigned kind = (attributes >> 16) & AE_IFMT;
    if ((host == kHostUnix || host == kHostMacOsX) && kind != 0) return kind;
    return AE_IFREG;
}

}  // namespace

unsigned ZipDirectory::KindAt(std::uint64_t offset) const
{
    const auto [first, last] = std::equal_range(
        kinds.begin(), kinds.end(), std::make_pair(offset, 0u),
        [](const auto& a, const auto& b) { return a.first < b.first; });
    unsigned kind = 0;
    for (auto entry = first; entry != last; ++entry)
        if (kind == 0 || entry->second != AE_IFREG) kind = entry->second;
    return kind;
}

std::optional<ZipDirectory> ReadZipDirectory(int fd, std::uint64_t maxEntries)
{
    struct stat status {};
    if (::fstat(fd, &status) != 0) return std::nullopt;
    const std::optional<DirectoryPlace> place =
        FindDirectory(fd, static_cast<std::uint64_t>(status.st_size));
    if (!place) return std::nullopt;
    ZipDirectory directory;
    FileStretch stretch(fd, place->offset, place->size);
    while (!stretch.AtEnd()) {
        const std::optional<std::string_view> entry = stretch.Take(kEntryBytes);
        if (!entry || !entry->starts_with("PK\x01\x02")) return std::nullopt;
        if (directory.kinds.size() >= maxEntries) {
            directory.tooManyEntries = true;
            break;
        }
        const auto host = static_cast<unsigned>(Little(*entry, 4, 2) >> 8);
        const bool compressedSizeUnset = Little(*entry, 20, 4) == kUnset32;
        const bool sizeUnset = Little(*entry, 24, 4) == kUnset32;
        const auto nameSize = static_cast<std::size_t>(Little(*entry, 28, 2));
        const auto extraSize = static_cast<std::size_t>(Little(*entry, 30, 2));
        const auto commentSize = static_cast<std::size_t>(Little(*entry, 32, 2));
        const auto attributes = static_cast<std::uint32_t>(Little(*entry, 38, 4));
        std::optional<std::uint64_t> offset = Little(*entry, 42, 4);
        const std::optional<std::string_view> name = stretch.Take(nameSize);
        if (!name) return std::nullopt;
        const bool namedAsFolder = name->ends_with('/');
        const std::optional<std::string_view> extra = stretch.Take(extraSize);
        if (!extra || !stretch.Take(commentSize)) return std::nullopt;
        if (*offset == kUnset32) offset = Zip64Offset(*extra, sizeUnset, compressedSizeUnset);
        if (offset) directory.kinds.emplace_back(*offset, KindOf(host, attributes, namedAsFolder));
    }
    std::stable_sort(directory.kinds.begin(), directory.kinds.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    return directory;
}

std::optional<ZipLocalHeader> FindZipLocalHeader(int fd, std::uint64_t searchFrom,
                                                 std::uint64_t headerEnd)
{
    if (headerEnd < searchFrom + kLocalHeaderBytes ||
        headerEnd - searchFrom > kLongestLocalSearch)
        return std::nullopt;
    const std::optional<std::string> bytes =
        ReadAt(fd, searchFrom, static_cast<std::size_t>(headerEnd - searchFrom));
    if (!bytes) return std::nullopt;
    for (std::size_t at = bytes->find("PK\x03\x04"); at != std::string::npos;
         at = bytes->find("PK\x03\x04", at + 1)) {
        if (at + kLocalHeaderBytes > bytes->size()) break;
        const std::uint64_t nameSize = Little(*bytes, at + 26, 2);
        if (at + kLocalHeaderBytes + nameSize + Little(*bytes, at + 28, 2) == bytes->size())
            return ZipLocalHeader{searchFrom + at, bytes->substr(at + kLocalHeaderBytes, nameSize)};
    }
    return std::nullopt;
}
