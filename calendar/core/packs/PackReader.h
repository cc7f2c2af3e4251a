#pragma once

// One reading of an archive pack, front to back, through libarchive, with the bounds that every
// reading keeps whatever the pack holds:
// - tar (plain, gzip or xz) and zip only, a tar compressed once at most and a zip not at all: a
//   stack of filters (gzip in gzip, gzip in xz) lets a few kilobytes stand for terabytes, and
//   no pack needs one;
// - filters built into libarchive only, never an outside program that could run for ever;
// - no more unpacked bytes than a bound: the archive as its filter unpacks it and the data of its
//   members both count, and a member whose declared size would pass the bound is not begun;
// - a cancel check between blocks of data.
// The data of members that the install leaves out is read through here as well: libarchive would
// skip it in one call that neither the bound nor a cancel reaches.

#include <archive.h>
#include <archive_entry.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

enum class PackOpening {
    Open,
    Unreadable,       // not an archive of a supported form
    CompressedTwice,  // a stack of filters, or a zip inside one
};

enum class PackHeader {
    Member,           // the entry is there to look at, and its data to read
    End,
    Damaged,          // the archive breaks here (a header that is no header, or the file ends)
    CompressedTwice,  // the first header shows a zip inside a filter
};

enum class PackData {
    End,        // all of the member's data was read
    Damaged,    // the member's data is damaged (a bad checksum, say); the next member may follow
    Broken,     // the archive cannot be read on
    OverBound,  // the data would pass the bound of unpacked bytes
    Cancelled,
    Stopped,    // the block handler said so
};

class PackReader {
public:
    // offset is where the block belongs in the member; false stops the reading (Stopped).
    using BlockHandler =
        std::function<bool(const void* data, std::size_t size, std::uint64_t offset)>;

    // packFd is the pack, a plain file, read from its start (the reading moves its offset).
    PackReader(int packFd, std::uint64_t unpackedBound, std::function<bool()> cancelled);

    PackOpening Open();
    // After Open: the next entry, or why there is none.
    PackHeader NextHeader(archive_entry*& entry);
    // The current member's data, block by block, to `block` (which may be empty: read through).
    // A cancel is heard between blocks only when `cancellable`.
    PackData ReadData(const BlockHandler& block, bool cancellable);

    // libarchive's own words for what went wrong last.
    std::string Error() const;
    // Bytes unpacked so far, as the bound counts them.
    std::uint64_t Unpacked() const;
    // Bytes of the pack file read so far.
    std::uint64_t FileBytesRead() const;
    bool IsTar() const;

private:
    struct ArchiveFree {
        void operator()(archive* reader) const { archive_read_free(reader); }
    };

    int fd_;
    std::uint64_t bound_;
    std::function<bool()> cancelled_;
    std::unique_ptr<archive, ArchiveFree> reader_;
    std::uint64_t dataBytes_ = 0;  // member data handed out so far
    bool checkedForm_ = false;
    std::string error_;
};
