#include "calendar/core/packs/PackReader.h"

#include <algorithm>
#include <utility>

namespace {

la_ssize_t ReadStream(archive*, void* stream, const void** block)
{
    return static_cast<PackStream*>(stream)->Read(block);
}

}  // namespace

PackReader::PackReader(int packFd, const PackReadingLimits& limits,
                       std::function<bool()> cancelled)
    : fd_(packFd), limits_(limits), cancelled_(std::move(cancelled)),
      stream_(packFd, limits.memoryBytes)
{
}

PackOpening PackReader::Open()
{
    reader_.reset(archive_read_new());
    dataBytes_ = 0;
    checkedForm_ = streamRead_ = broken_ = unlisted_ = false;
    zipDirectory_.reset();
    error_.clear();
    if (!reader_) {
        error_ = "out of memory";
        return PackOpening::Unreadable;
    }
    archive* const reader = reader_.get();
    // libarchive's filters only tell a compression inside the stream; anything but OK means that
    // an outside program would do that.
    if (archive_read_support_filter_gzip(reader) != ARCHIVE_OK ||
        archive_read_support_filter_xz(reader) != ARCHIVE_OK) {
        error_ = "this libarchive unpacks gzip or xz only through an outside program";
        return PackOpening::Unreadable;
    }
    archive_read_support_format_tar(reader);
    // Zip is read as a stream, front to back, so that its central directory is never held in
    // memory as libarchive holds it; what it records of the entries is read on its own.
    archive_read_support_format_zip_streamable(reader);
    if (!stream_.Restart()) return PackOpening::Unreadable;
    if (archive_read_open(reader, &stream_, nullptr, ReadStream, nullptr) != ARCHIVE_OK)
        return PackOpening::Unreadable;
    if (CompressionLayers() > 1) {
        error_ = "compressed more than once";
        return PackOpening::CompressedTwice;
    }
    return PackOpening::Open;
}

int PackReader::CompressionLayers() const
{
    // libarchive counts the stream it is given as a filter of its own.
    return (stream_.Compression() != PackCompression::None ? 1 : 0) +
           std::max(archive_filter_count(reader_.get()) - 1, 0);
}

PackHeader PackReader::NextHeader(archive_entry*& entry)
{
    unlisted_ = false;
    zipName_.clear();
    const int result = archive_read_next_header(reader_.get(), &entry);
    if (result == ARCHIVE_EOF) {
        // The compression's checks stand at the end of the stream, after the archive's end.
        streamRead_ = true;
        if (stream_.ReadToEnd(limits_.unpackedBytes - std::min(limits_.unpackedBytes, Unpacked())))
            return PackHeader::End;
        return StreamFailure() != PackStreamFailure::None ? PackHeader::Damaged
                                                          : PackHeader::OverBound;
    }
    // ARCHIVE_RETRY is how the tar reader tells of a header that is no header: reading on would
    // take the member's data for headers and blame the members after it. Where it gives up
    // following special headers it warns and hands out an entry of no kind (a hard link, the
    // only entry of no kind otherwise, names its target).
    if ((result != ARCHIVE_OK && result != ARCHIVE_WARN) ||
        (result == ARCHIVE_WARN && archive_entry_filetype(entry) == 0 &&
         archive_entry_hardlink(entry) == nullptr)) {
        broken_ = true;
        return PackHeader::Damaged;
    }
    const int form = archive_format(reader_.get()) & ARCHIVE_FORMAT_BASE_MASK;
    if (!checkedForm_) {
        checkedForm_ = true;
        // The form is known from the first header. Zip compresses each member itself; a zip in
        // gzip would let the search for the next member run over unpacked bytes without end.
        if (form == ARCHIVE_FORMAT_ZIP && CompressionLayers() > 0) {
            error_ = "a zip that is compressed again";
            return PackHeader::CompressedTwice;
        }
        if (form == ARCHIVE_FORMAT_ZIP) zipDirectory_ = ReadZipDirectory(fd_, limits_.entries);
    }
    if (form == ARCHIVE_FORMAT_ZIP) {
        if (const std::optional<PackHeader> refusal = CheckZipEntry(entry)) return *refusal;
    }
    return PackHeader::Member;
}

std::optional<PackHeader> PackReader::CheckZipEntry(archive_entry* entry)
{
    if (zipDirectory_ && zipDirectory_->tooManyEntries) return PackHeader::TooManyEntries;
    // The reader skips a folder's data on its way to the next header; data of unstated length it
    // can only measure by unpacking all of it there.
    if (archive_entry_filetype(entry) == AE_IFDIR &&
        (!archive_entry_size_is_set(entry) || archive_entry_size(entry) != 0)) {
        error_ = "a folder in the zip carries data";
        return PackHeader::Damaged;
    }
    // libarchive began to look for the header where the entry before ended, and has read up to
    // its end.
    const auto searchFrom = static_cast<std::uint64_t>(archive_read_header_position(reader_.get()));
    const auto headerEnd = static_cast<std::uint64_t>(archive_filter_bytes(reader_.get(), 0));
    const std::optional<ZipLocalHeader> local = FindZipLocalHeader(fd_, searchFrom, headerEnd);
    if (local) zipName_ = local->name;
    // A zip cut short has no directory, and only the directory tells a link or a device from a
    // plain file: none of its entries can be taken for a picture.
    if (!zipDirectory_) {
        unlisted_ = true;
        return std::nullopt;
    }
    const unsigned kind = local ? zipDirectory_->KindAt(local->offset) : 0;
    unlisted_ = kind == 0;
    // The entry's data is still read as libarchive sees it, as a plain file's.
    if (kind != 0 && kind != AE_IFREG) archive_entry_set_filetype(entry, kind);
    return std::nullopt;
}

PackData PackReader::ReadData(const BlockHandler& block, bool cancellable)
{
    archive* const reader = reader_.get();
    for (;;) {
        if (cancellable && cancelled_ && cancelled_()) return PackData::Cancelled;
        const void* data = nullptr;
        std::size_t size = 0;
        la_int64_t offset = 0;
        const int result = archive_read_data_block(reader, &data, &size, &offset);
        if (result == ARCHIVE_EOF) return PackData::End;
        if (result == ARCHIVE_FATAL) {
            broken_ = true;
            return PackData::Broken;
        }
        dataBytes_ += size;
        if (Unpacked() > limits_.unpackedBytes) return PackData::OverBound;
        // A warning is the member's own damage: zip's bad CRC comes with the member's last block.
        if (result != ARCHIVE_OK || offset < 0) return PackData::Damaged;
        if (block && !block(data, size, static_cast<std::uint64_t>(offset)))
            return PackData::Stopped;
    }
}

void PackReader::CheckStreamToEnd()
{
    if (!broken_ || streamRead_ || StreamFailure() != PackStreamFailure::None) return;
    streamRead_ = true;
    stream_.ReadToEnd(limits_.unpackedBytes - std::min(limits_.unpackedBytes, Unpacked()));
}

std::string PackReader::Name(archive_entry* entry) const
{
    if (const char* name = archive_entry_pathname(entry)) return name;
    if (const char* name = archive_entry_pathname_utf8(entry)) return name;
    return zipName_;
}

bool PackReader::NameUnreadable(archive_entry* entry) const
{
    return archive_entry_pathname(entry) == nullptr &&
           archive_entry_pathname_utf8(entry) == nullptr;
}

std::string PackReader::Error() const
{
    if (StreamFailure() != PackStreamFailure::None) return stream_.Error();
    if (!error_.empty()) return error_;
    const char* text = reader_ ? archive_error_string(reader_.get()) : nullptr;
    return text != nullptr ? text : "unknown error";
}

std::uint64_t PackReader::Unpacked() const
{
    const la_int64_t filtered = archive_filter_bytes(reader_.get(), 0);
    const std::uint64_t streamed = streamRead_ ? stream_.BytesUnpacked() : 0;
    return std::max({dataBytes_, static_cast<std::uint64_t>(std::max<la_int64_t>(filtered, 0)),
                     streamed});
}

bool PackReader::IsTar() const
{
    return (archive_format(reader_.get()) & ARCHIVE_FORMAT_BASE_MASK) == ARCHIVE_FORMAT_TAR;
}
