#include "calendar/core/packs/PackReader.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace {

constexpr std::size_t kReadBlockBytes = 128 * 1024;

}  // namespace

PackReader::PackReader(int packFd, std::uint64_t unpackedBound, std::function<bool()> cancelled)
    : fd_(packFd), bound_(unpackedBound), cancelled_(std::move(cancelled))
{
}

PackOpening PackReader::Open()
{
    reader_.reset(archive_read_new());
    dataBytes_ = 0;
    checkedForm_ = false;
    error_.clear();
    if (!reader_) {
        error_ = "out of memory";
        return PackOpening::Unreadable;
    }
    archive* const reader = reader_.get();
    // Anything but OK means that an outside program would do the unpacking.
    if (archive_read_support_filter_gzip(reader) != ARCHIVE_OK ||
        archive_read_support_filter_xz(reader) != ARCHIVE_OK) {
        error_ = "this libarchive unpacks gzip or xz only through an outside program";
        return PackOpening::Unreadable;
    }
    archive_read_support_format_tar(reader);
    // Zip is read as a stream, front to back, so that its central directory is never held in
    // memory.
    archive_read_support_format_zip_streamable(reader);
    if (::lseek(fd_, 0, SEEK_SET) != 0) {
        error_ = std::strerror(errno);
        return PackOpening::Unreadable;
    }
    if (archive_read_open_fd(reader, fd_, kReadBlockBytes) != ARCHIVE_OK)
        return PackOpening::Unreadable;
    // The filters are chosen as the archive opens; the bottom one, which reads the file as it
    // is, counts as one.
    if (archive_filter_count(reader) > 2) {
        error_ = "compressed more than once";
        return PackOpening::CompressedTwice;
    }
    return PackOpening::Open;
}

PackHeader PackReader::NextHeader(archive_entry*& entry)
{
    const int result = archive_read_next_header(reader_.get(), &entry);
    if (result == ARCHIVE_EOF) return PackHeader::End;
    // ARCHIVE_RETRY is how the tar reader tells of a header that is no header: reading on would
    // take the member's data for headers and blame the members after it.
    if (result != ARCHIVE_OK && result != ARCHIVE_WARN) return PackHeader::Damaged;
    if (!checkedForm_) {
        checkedForm_ = true;
        // The form is known from the first header. Zip compresses each member itself; a zip in
        // gzip would let the search for the next member run over unpacked bytes without end.
        if (!IsTar() && archive_filter_count(reader_.get()) > 1) {
            error_ = "a zip that is compressed again";
            return PackHeader::CompressedTwice;
        }
    }
    return PackHeader::Member;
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
        if (result == ARCHIVE_FATAL) return PackData::Broken;
        dataBytes_ += size;
        if (Unpacked() > bound_) return PackData::OverBound;
        // A warning is the member's own damage: zip's bad CRC comes with the member's last block.
        if (result != ARCHIVE_OK || offset < 0) return PackData::Damaged;
        if (block && !block(data, size, static_cast<std::uint64_t>(offset)))
            return PackData::Stopped;
    }
}

std::string PackReader::Error() const
{
    if (!error_.empty()) return error_;
    const char* text = reader_ ? archive_error_string(reader_.get()) : nullptr;
    return text != nullptr ? text : "unknown error";
}

std::uint64_t PackReader::Unpacked() const
{
    const la_int64_t filtered = archive_filter_bytes(reader_.get(), 0);
    return std::max(dataBytes_, static_cast<std::uint64_t>(std::max<la_int64_t>(filtered, 0)));
}

std::uint64_t PackReader::FileBytesRead() const
{
    return static_cast<std::uint64_t>(
        std::max<la_int64_t>(archive_filter_bytes(reader_.get(), -1), 0));
}

bool PackReader::IsTar() const
{
    return (archive_format(reader_.get()) & ARCHIVE_FORMAT_BASE_MASK) == ARCHIVE_FORMAT_TAR;
}
