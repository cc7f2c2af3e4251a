#pragma once

// What a zip's central directory, at its end, says of its entries. The streaming reader sees only
// the local header before each entry's data, which records no kind of file: a link, a pipe or a
// device passes there for a plain file, and only the central directory tells them apart. The
// directory is read here on its own, within a bound on its entries, and its entries are found
// again by the offset of their local header.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct ZipDirectory {
    // The kind of file of each entry (AE_IFREG, AE_IFDIR, AE_IFLNK, ...) by the offset of its
    // local header, in the order of the offsets.
    std::vector<std::pair<std::uint64_t, unsigned>> kinds;
    bool tooManyEntries = false;  // more than the bound; the rest was not read

    // The kind the directory gives the entry whose local header is at `offset` (of two entries
    // there, the one that is no plain file); 0 when it lists none there.
    unsigned KindAt(std::uint64_t offset) const;
};

// Reads at most `maxEntries` entries of the central directory of the zip file open as `fd`.
// Nothing when the file has no central directory that can be read (a zip cut short, say).
std::optional<ZipDirectory> ReadZipDirectory(int fd, std::uint64_t maxEntries);

struct ZipLocalHeader {
    std::uint64_t offset;  // where its signature stands in the file
    std::string name;      // as stored, in no character set
};

// The local header that ends at `headerEnd`, looked for from `searchFrom` on (where the reader
// began to look for the next entry); nothing when none ends there.
std::optional<ZipLocalHeader> FindZipLocalHeader(int fd, std::uint64_t searchFrom,
                                                 std::uint64_t headerEnd);
