#pragma once

// Archives made by the tests themselves, hostile ones included: libarchive writes what it can
// express (links, devices, any path), and RawTar writes the headers libarchive would not (a member
// that claims more bytes than the archive holds).

#include <archive.h>
#include <archive_entry.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace pack_test {

namespace fs = std::filesystem;

// A fresh folder under the temp folder, removed with everything in it at the end of the test.
class TempFolder {
public:
    explicit TempFolder(const std::string& name)
        : path_(fs::temp_directory_path() /
                ("dovrin-packs-" + name + "-" + std::to_string(::getpid())))
    {
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TempFolder() { fs::remove_all(path_); }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const fs::path& Path() const { return path_; }
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }

private:
    fs::path path_;
};

inline void WriteFile(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Contents as a test can show them: small ones as they are, large ones by size and hash.
inline std::string Digest(const std::string& bytes)
{
    if (bytes.size() <= 64) return bytes;
    return "<" + std::to_string(bytes.size()) + " bytes #" +
           std::to_string(std::hash<std::string>{}(bytes)) + ">";
}

// Every entry below a folder (recursively, links not followed) with its contents; folders and
// links map to a marker, so any change shows.
inline std::map<std::string, std::string> Snapshot(const fs::path& folder)
{
    std::map<std::string, std::string> entries;
    if (!fs::exists(fs::symlink_status(folder))) return entries;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const auto status = entry.symlink_status();
        const std::string key = fs::relative(entry.path(), folder).string();
        if (fs::is_symlink(status)) {
            entries[key] = "link:" + fs::read_symlink(entry.path()).string();
        } else if (fs::is_regular_file(status)) {
            entries[key] = Digest(ReadFile(entry.path()));
        } else {
            entries[key] = "<other>";
        }
    }
    return entries;
}

inline std::vector<std::string> Names(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& [name, contents] : Snapshot(folder)) names.push_back(name);
    return names;
}

inline std::string RandomBytes(std::size_t size, unsigned seed)
{
    std::mt19937 generator(seed);
    std::string bytes(size, '\0');
    for (char& byte : bytes) byte = static_cast<char>(generator() & 0xFF);
    return bytes;
}

// The highest resident set this process has had, in kilobytes.
inline long PeakResidentKb()
{
    rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The forms packs come in, and forms compressed twice that no pack may take.
enum class Form { Tar, TarGz, TarXz, Zip, TarGzInGz, TarGzInXz, ZipInGz };

class ArchiveBuilder {
public:
    ArchiveBuilder(const std::string& path, Form form) : writer_(archive_write_new())
    {
        if (form == Form::Zip || form == Form::ZipInGz) {
            archive_write_set_format_zip(writer_);
        } else {
            archive_write_set_format_pax_restricted(writer_);
        }
        if (form == Form::TarGz || form == Form::TarGzInGz || form == Form::TarGzInXz ||
            form == Form::ZipInGz)
            archive_write_add_filter_gzip(writer_);
        if (form == Form::TarGzInGz) archive_write_add_filter_gzip(writer_);
        if (form == Form::TarXz || form == Form::TarGzInXz) archive_write_add_filter_xz(writer_);
        Check(archive_write_open_filename(writer_, path.c_str()));
    }
    ~ArchiveBuilder() { archive_write_free(writer_); }
    ArchiveBuilder(const ArchiveBuilder&) = delete;
    ArchiveBuilder& operator=(const ArchiveBuilder&) = delete;

    ArchiveBuilder& File(const std::string& name, const std::string& bytes)
    {
        archive_entry* entry = NewEntry(name, AE_IFREG);
        archive_entry_set_size(entry, static_cast<la_int64_t>(bytes.size()));
        WriteHeader(entry);
        if (!bytes.empty()) archive_write_data(writer_, bytes.data(), bytes.size());
        return *this;
    }
    // A member of zero bytes whose size the header leaves open (zip then writes it as a stream
    // with the size after the data), expanding from a tiny compressed form.
    ArchiveBuilder& ZerosOfUnstatedSize(const std::string& name, std::size_t bytes)
    {
        archive_entry* entry = NewEntry(name, AE_IFREG);
        archive_entry_unset_size(entry);
        WriteHeader(entry);
        const std::string block(64 * 1024, '\0');
        for (std::size_t written = 0; written < bytes; written += block.size())
            archive_write_data(writer_, block.data(), std::min(block.size(), bytes - written));
        return *this;
    }
    ArchiveBuilder& Symlink(const std::string& name, const std::string& target)
    {
        archive_entry* entry = NewEntry(name, AE_IFLNK);
        archive_entry_set_symlink(entry, target.c_str());
        WriteHeader(entry);
        return *this;
    }
    ArchiveBuilder& Hardlink(const std::string& name, const std::string& target)
    {
        archive_entry* entry = NewEntry(name, AE_IFREG);
        archive_entry_set_hardlink(entry, target.c_str());
        archive_entry_set_size(entry, 0);
        WriteHeader(entry);
        return *this;
    }
    ArchiveBuilder& Device(const std::string& name)
    {
        archive_entry* entry = NewEntry(name, AE_IFCHR);
        archive_entry_set_rdevmajor(entry, 1);
        archive_entry_set_rdevminor(entry, 3);
        WriteHeader(entry);
        return *this;
    }
    ArchiveBuilder& Folder(const std::string& name)
    {
        WriteHeader(NewEntry(name, AE_IFDIR));
        return *this;
    }
    void Close() { Check(archive_write_close(writer_)); }

private:
    static archive_entry* NewEntry(const std::string& name, unsigned type)
    {
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, name.c_str());
        archive_entry_set_filetype(entry, type);
        archive_entry_set_perm(entry, type == AE_IFDIR ? 0755 : 0644);
        return entry;
    }
    void WriteHeader(archive_entry* entry)
    {
        const int result = archive_write_header(writer_, entry);
        archive_entry_free(entry);
        Check(result);
    }
    void Check(int result) const
    {
        if (result < ARCHIVE_WARN) throw std::runtime_error(archive_error_string(writer_));
    }

    archive* writer_;
};

// A ustar stream written header by header; sizes beyond what octal holds in base-256, as GNU tar
// writes them.
class RawTar {
public:
    // A member whose header checksum is wrong when `damagedHeader`: the header is no header.
    RawTar& Member(const std::string& name, std::uint64_t claimedSize, const std::string& data,
                   bool damagedHeader = false)
    {
        bytes_ += Header(name, claimedSize, '0', damagedHeader) + data;
        bytes_.append((512 - data.size() % 512) % 512, '\0');
        return *this;
    }
    // A GNU long-name header: the name of the next member, too long for the ustar field.
    RawTar& LongName(const std::string& name)
    {
        const std::string data = name + '\0';
        return Entry("././@LongLink", data, 'L');
    }
    // The end of the archive: two empty blocks.
    RawTar& End()
    {
        bytes_.append(1024, '\0');
        return *this;
    }
    const std::string& Bytes() const { return bytes_; }

private:
    RawTar& Entry(const std::string& name, const std::string& data, char type)
    {
        bytes_ += Header(name, data.size(), type, false) + data;
        bytes_.append((512 - data.size() % 512) % 512, '\0');
        return *this;
    }
    static std::string Header(const std::string& name, std::uint64_t claimedSize, char type,
                              bool damaged)
    {
        std::string header(512, '\0');
        std::copy(name.begin(), name.end(), header.begin());
        Octal(header, 100, 8, 0644);
        Octal(header, 108, 8, 0);
        Octal(header, 116, 8, 0);
        if (claimedSize < (std::uint64_t{1} << 33)) {
            Octal(header, 124, 12, claimedSize);
        } else {
            header[124] = static_cast<char>(0x80);
            for (int i = 0; i < 8; ++i)
                header[135 - i] = static_cast<char>((claimedSize >> (8 * i)) & 0xFF);
        }
        Octal(header, 136, 12, 0);
        header[156] = type;
        std::copy_n("ustar\0" "00", 8, header.begin() + 257);
        std::fill_n(header.begin() + 148, 8, ' ');
        unsigned sum = 0;
        for (const char byte : header) sum += static_cast<unsigned char>(byte);
        Octal(header, 148, 7, damaged ? sum + 1 : sum);
        return header;
    }
    static void Octal(std::string& header, std::size_t at, std::size_t width, std::uint64_t value)
    {
        char text[32];
        std::snprintf(text, sizeof text, "%0*llo", static_cast<int>(width - 1),
                      static_cast<unsigned long long>(value));
        std::copy_n(text, width - 1, header.begin() + static_cast<std::ptrdiff_t>(at));
    }

    std::string bytes_;
};

// How RawZip records one member.
struct RawZipEntry {
    bool badChecksum = false;     // a checksum that does not match the member's bytes
    std::uint16_t flags = 0;      // the general purpose flags (0x800: the name is UTF-8)
    std::uint32_t unixMode = 0;   // the mode a zip made on Unix records; 0: made elsewhere
    std::uint32_t dosAttributes = 0;  // 0x10: a folder
    bool listed = true;           // in the central directory
};

// A zip whose members are stored as they are, with their sizes and checksums in the local headers
// (libarchive's writer puts them after the data, where a damaged member's end cannot be found):
// a test may damage a member's bytes and leave the rest of the archive whole, give a member a
// kind that only the central directory records, or leave it out of the central directory.
class RawZip {
public:
    // The member with a checksum that does not match its bytes when `damaged`.
    RawZip& Member(const std::string& name, const std::string& data, bool damaged = false)
    {
        return Member(name, data, RawZipEntry{.badChecksum = damaged});
    }
    RawZip& Member(const std::string& name, const std::string& data, const RawZipEntry& entry)
    {
        const std::uint32_t crc = Crc32(data) ^ (entry.badChecksum ? 1u : 0u);
        const std::string local = Le32(0x04034b50) + Le16(20) + Le16(entry.flags) + Le16(0) +
                                  Le16(0) + Le16(0x21) + Le32(crc) + Le32(Size(data)) +
                                  Le32(Size(data)) + Le16(Size(name)) + Le16(0);
        const std::uint32_t madeBy = entry.unixMode != 0 ? (3u << 8) | 20u : 20u;
        if (entry.listed) {
            central_ += Le32(0x02014b50) + Le16(madeBy) + Le16(20) + Le16(entry.flags) + Le16(0) +
                        Le16(0) + Le16(0x21) + Le32(crc) + Le32(Size(data)) + Le32(Size(data)) +
                        Le16(Size(name)) + Le16(0) + Le16(0) + Le16(0) + Le16(0) +
                        Le32((entry.unixMode << 16) | entry.dosAttributes) + Le32(Size(bytes_)) +
                        name;
            ++members_;
        }
        bytes_ += local + name + data;
        return *this;
    }
    std::string Bytes() const
    {
        return bytes_ + central_ + Le32(0x06054b50) + Le16(0) + Le16(0) + Le16(members_) +
               Le16(members_) + Le32(Size(central_)) + Le32(Size(bytes_)) + Le16(0);
    }
    // The members alone, as a zip cut short before its central directory.
    const std::string& MembersOnly() const { return bytes_; }

private:
    static std::uint32_t Size(const std::string& bytes)
    {
        return static_cast<std::uint32_t>(bytes.size());
    }
    static std::string Le16(std::uint32_t value)
    {
        return {static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF)};
    }
    static std::string Le32(std::uint32_t value) { return Le16(value) + Le16(value >> 16); }
    static std::uint32_t Crc32(const std::string& bytes)
    {
        std::uint32_t crc = 0xFFFFFFFFu;
        for (const char byte : bytes) {
            crc ^= static_cast<unsigned char>(byte);
            for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
        return ~crc;
    }

    std::string bytes_, central_;
    std::uint32_t members_ = 0;
};

// Bytes compressed with gzip, as one gzip member.
inline std::string Gzipped(const std::string& bytes)
{
    std::string compressed;
    archive* writer = archive_write_new();
    archive_write_set_format_raw(writer);
    archive_write_add_filter_gzip(writer);
    archive_write_set_bytes_in_last_block(writer, 1);
    archive_write_open(
        writer, &compressed, nullptr,
        [](archive*, void* out, const void* data, std::size_t size) -> la_ssize_t {
            static_cast<std::string*>(out)->append(static_cast<const char*>(data), size);
            return static_cast<la_ssize_t>(size);
        },
        nullptr);
    archive_entry* entry = archive_entry_new();
    archive_entry_set_pathname(entry, "data");
    archive_entry_set_filetype(entry, AE_IFREG);
    archive_entry_set_size(entry, static_cast<la_int64_t>(bytes.size()));
    archive_write_header(writer, entry);
    archive_entry_free(entry);
    archive_write_data(writer, bytes.data(), bytes.size());
    archive_write_close(writer);
    archive_write_free(writer);
    return compressed;
}

}  // namespace pack_test
