#pragma once

// One reading of an archive pack, front to back, through libarchive, with the bounds that every
// reading keeps whatever the pack holds:
// - tar (plain, gzip or xz) and zip only, a tar compressed once at most and a zip not at all: a
//   stack of filters (gzip in gzip, gzip in xz) lets a few kilobytes stand for terabytes, and
//   no pack needs one;
// - the compression unpacked by this program (PackStream.h), with its checks read and the
//   memory xz may take bounded; libarchive only tells a second compression inside, with its
//   own filters, never an outside program that could run for ever;
// - no more unpacked bytes than a bound: the archive as it unpacks and the data of its members
//   both count, and a member whose declared size would pass the bound is not begun;
// - a cancel check between blocks of data;
// - a zip's entries are given the kind of file its central directory records (ZipDirectory.h),
//   and a folder entry whose data only unpacking could measure is damage: libarchive would
//   unpack it whole on the way to the next header, beyond the bound and any cancel.
// The data of members that the install leaves out is read through here as well: libarchive would
// skip it in one call that neither the bound nor a cancel reaches.

#include <archive.h>
#include <archive_entry.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "calendar/core/packs/PackStream.h"
#include "calendar/core/packs/ZipDirectory.h"

enum class PackOpening {
    Open,
    Unreadable,       // not an archive of a supported form, or its compression failed
    CompressedTwice,  // a stack of compressions, or a zip inside one
};

enum class PackHeader {
    Member,           // the entry is there to look at, and its data to read
    End,              // the archive and the stream around it ended whole
    Damaged,          // the archive breaks here (a header that is no header, or the file ends)
    CompressedTwice,  // the first header shows a zip inside a compression
    TooManyEntries,   // a zip's central directory lists more entries than the bound
    OverBound,        // the stream goes on after the archive beyond the bound of unpacked bytes
};

enum class PackData {
    End,        // all of the member's data was read
    Damaged,    // the member's data is damaged (a bad checksum, say); the next member may follow
    Broken,     // the archive cannot be read on
    OverBound,  // the data would pass the bound of unpacked bytes
    Cancelled,
    Stopped,    // the block handler said so
};

struct PackReadingLimits {
    std::uint64_t unpackedBytes;  // the archive unpacked and its members' data
    std::uint64_t memoryBytes;    // what unpacking the compression may take
    std::uint64_t entries;        // of a zip's central directory
};

class PackReader {
public:
    // offset is where the block belongs in the member; false stops the reading (Stopped).
    using BlockHandler =
        std::function<bool(const void* data, std::size_t size, std::uint64_t offset)>;

    // packFd is the pack, a plain file, read from its start.
    PackReader(int packFd, const PackReadingLimits& limits, std::function<bool()> cancelled);

    PackOpening Open();
    // After Open: the next entry, or why there is none.
    PackHeader NextHeader(archive_entry*& entry);
    // The current member's data, block by block, to `block` (which may be empty: read through).
    // A cancel is heard between blocks only when `cancellable`.
    PackData ReadData(const BlockHandler& block, bool cancellable);
    // After the archive broke off (nothing else): reads the compressed stream on to its end,
    // within the bound, so that a stream that fails its check shows as such (StreamFailure()).
    void CheckStreamToEnd();

    // The current entry's name as the archive gives it (bytes): the name in the locale's
    // character set, else in UTF-8, else as a zip stores it. NameUnreadable() tells when only
    // the last was had.
    std::string Name(archive_entry* entry) const;
    bool NameUnreadable(archive_entry* entry) const;
    // The current entry is a zip entry that no central directory lists (the zip's own does not,
    // or the zip has none).
    bool Unlisted() const { return unlisted_; }

    // Why the stream around the archive failed, once it did.
    PackStreamFailure StreamFailure() const { return stream_.Failure(); }
    std::uint64_t MemoryNeeded() const { return stream_.MemoryNeeded(); }
    // libarchive's own words for what went wrong last, or the stream's.
    std::string Error() const;
    // Bytes unpacked so far, as the bound counts them.
    std::uint64_t Unpacked() const;
    // Bytes of the pack file read so far.
    std::uint64_t FileBytesRead() const { return stream_.FileBytesRead(); }
    bool IsTar() const;

private:
    struct ArchiveFree {
        void operator()(archive* reader) const { archive_read_free(reader); }
    };

    // Compressions around the archive: the stream's own and libarchive's.
    int CompressionLayers() const;
    std::optional<PackHeader> CheckZipEntry(archive_entry* entry);

    int fd_;
    PackReadingLimits limits_;
    std::function<bool()> cancelled_;
    PackStream stream_;
    std::unique_ptr<archive, ArchiveFree> reader_;
    std::uint64_t dataBytes_ = 0;  // member data handed out so far
    bool checkedForm_ = false;
    bool streamRead_ = false;      // the stream was read on to its end
    bool broken_ = false;          // the archive broke off before its end
    std::optional<ZipDirectory> zipDirectory_;
    std::string zipName_;          // the current zip entry's name as stored
    bool unlisted_ = false;
    std::string error_;
};
