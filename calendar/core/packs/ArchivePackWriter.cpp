/*
 * Streams a list of files through libarchive into one archive. The archive grows under a temporary
 * name, and only after it has been closed without error does a rename give it its final name. Each
 * helper returns an empty string for success; the first other text ends the work and travels up
 * unchanged. A failure at any stage, the rename included, leads to the temporary file being
 * removed.
 */
#include "calendar/core/packs/ArchivePackWriter.h"

#include <archive.h>
#include <archive_entry.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string_view>

namespace {

struct ArchiveWriteFree {
    void operator()(archive* writer) const { archive_write_free(writer); }
};
using ArchiveWriter = std::unique_ptr<archive, ArchiveWriteFree>;
struct EntryFree {
    void operator()(archive_entry* entry) const { archive_entry_free(entry); }
};

std::string ArchiveError(archive* writer)
{
    const char* text = archive_error_string(writer);
    return text != nullptr ? text : "unknown error";
}

// The ending is given in small letters.
bool EndsWith(std::string_view text, std::string_view ending)
{
    // The length test comes first, because the comparison walks backwards and would run off the
    // front of a shorter text. "PACK.ZIP" ends with ".zip".
    return text.size() >= ending.size() &&
           std::equal(ending.rbegin(), ending.rend(), text.rbegin(), [](char a, char b) {
               return a == std::tolower(static_cast<unsigned char>(b));
           });
}

// Zip for ".zip"; else a POSIX tar, with xz for ".tar.xz" and gzip otherwise.
std::string ChooseForm(archive* writer, std::string_view outPath)
{
    int result = ARCHIVE_OK;
    if (EndsWith(outPath, ".zip")) {
        result = archive_write_set_format_zip(writer);
    } else {
        result = archive_write_set_format_pax_restricted(writer);
        if (result == ARCHIVE_OK)
            result = EndsWith(outPath, ".tar.xz") ? archive_write_add_filter_xz(writer)
                                                  : archive_write_add_filter_gzip(writer);
    }
    return result == ARCHIVE_OK ? std::string{} : ArchiveError(writer);
}

std::string AddMember(archive* writer, const PackMember& member)
{
    std::ifstream source(member.sourcePath, std::ios::binary);
    struct stat info {};
    if (!source || ::stat(member.sourcePath.c_str(), &info) != 0)
        return "cannot read " + member.sourcePath;
    if (!S_ISREG(info.st_mode)) return member.sourcePath + " is not a plain file";
    const std::unique_ptr<archive_entry, EntryFree> entry(archive_entry_new());
    archive_entry_set_pathname(entry.get(), member.name.c_str());
    archive_entry_set_filetype(entry.get(), AE_IFREG);
    archive_entry_set_perm(entry.get(), 0644);
    // The header goes out ahead of the data, so the size has to come from the stat.
    archive_entry_set_size(entry.get(), info.st_size);
    archive_entry_set_mtime(entry.get(), info.st_mtime, 0);
    if (archive_write_header(writer, entry.get()) != ARCHIVE_OK) return ArchiveError(writer);
    char buffer[64 * 1024];
    // The last block is usually short: read() then fails but gcount() is above 0. A file of 102400
    // bytes gives 65536, then 36864 with the stream failed, then 0, which ends the loop.
    while (source.read(buffer, sizeof buffer) || source.gcount() > 0) {
        const auto size = static_cast<std::size_t>(source.gcount());
        if (archive_write_data(writer, buffer, size) != static_cast<la_ssize_t>(size))
            return ArchiveError(writer);
    }
    if (source.bad()) return "cannot read " + member.sourcePath;
    return {};
}

std::string WriteTo(const std::string& path, std::string_view form,
                    const std::vector<PackMember>& members)
{
    const ArchiveWriter writer(archive_write_new());
    if (std::string error = ChooseForm(writer.get(), form); !error.empty()) return error;
    if (archive_write_open_filename(writer.get(), path.c_str()) != ARCHIVE_OK)
        return ArchiveError(writer.get());
    for (const PackMember& member : members)
        if (std::string error = AddMember(writer.get(), member); !error.empty()) return error;
    // Closing writes what is still buffered and the archive's end. Left to the deleter, an error
    // there would go unseen and the rename would follow.
    if (archive_write_close(writer.get()) != ARCHIVE_OK) return ArchiveError(writer.get());
    return {};
}

}  // namespace

std::string WriteArchivePack(const std::string& outPath, const std::vector<PackMember>& members)
{
    const std::string temporary = outPath + ".part";
    // The form is taken from outPath, because the temporary name ends in ".part" and would turn a
    // zip into a gzip tar.
    std::string error = WriteTo(temporary, outPath, members);
    if (error.empty() && std::rename(temporary.c_str(), outPath.c_str()) != 0)
        error = "cannot name " + outPath + ": " + std::strerror(errno);
    if (!error.empty()) std::remove(temporary.c_str());
    return error;
}
