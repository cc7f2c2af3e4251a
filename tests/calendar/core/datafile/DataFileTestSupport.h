#pragma once

// Small helpers for the data file tests: a private temp folder, whole-file reads and writes,
// deterministic sample contents and files whose counts or lengths claim more than they hold.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "calendar/core/datafile/DataFile.h"

namespace datafile_test {

class TempFolder {
public:
    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "dovrin-data-XXXXXX");
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempFolder()
    {
        std::error_code ignored;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string Path() const { return path_.string(); }
    std::string File(const std::string& name) const { return (path_ / name).string(); }
    // Names in the folder, sorted.
    std::string Listing() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path_)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        std::string out;
        for (const auto& name : names) out += name + " ";
        return out;
    }

private:
    std::filesystem::path path_;
};

inline std::string ReadFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteFileBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Some of everything the file holds; variant changes every part, size scales the lists.
inline DataFileContent SampleContent(int variant, int size = 3)
{
    DataFileContent content;
    const std::string tag = std::to_string(variant);
    for (int i = 0; i < size; ++i) {
        const std::string n = std::to_string(i);
        content.allocations.Append(
            {CalendarDateTime(36892.0 + i, CalendarDateTime::Status::Valid),
             CalendarDateTime(36892.0 + i + variant, CalendarDateTime::Status::Valid),
             static_cast<AllocationKind>(i % 4), "Title " + tag + " " + n + " caf\xC3\xA9",
             i % 2 == 0 ? AllocationState::FromPicture : AllocationState::Added});
        content.names.push_back("Name " + tag + " " + n);
        content.numbers.push_back("+44 " + tag + n);
        content.headers.push_back("Header " + tag + " " + n + " \xD0\x96");
        content.messages.push_back(std::string(static_cast<std::size_t>(40 + i), 'm') + tag);
    }
    content.retained1 = "kept " + tag;
    content.retained2 = "also kept " + tag;
    content.linkedPictureSize = 6;
    content.linkedPictureLink = "https://example.org/" + tag;
    content.linkedPictureBytes = {'B', 'M', 1, 2, 3, static_cast<std::uint8_t>(variant)};
    return content;
}

// The content the damaged files below were written from.
inline DataFileContent BookContent()
{
    DataFileContent content;
    content.allocations.Append({CalendarDateTime(36892.0, CalendarDateTime::Status::Valid),
                                CalendarDateTime(36892.0, CalendarDateTime::Status::Valid),
                                AllocationKind::Day, "kept", AllocationState::Added});
    content.names = {"Ann", "Bob"};
    content.numbers = {"111", "222"};
    content.headers = {"Note"};
    content.messages = {"Text"};
    return content;
}

// A file of BookContent with one count or length that claims more than the file holds; each
// reads up to a point and then runs out, as a file that ends early does.
struct DamagedFile {
    const char* what;
    std::string bytes;
    std::size_t allocationsRead;        // whole entries read before the damage
    std::vector<std::string> namesRead;  // the telephone book's names read before it
};

inline std::vector<DamagedFile> DamagedFiles()
{
    const std::string whole = EncodeDataFile(BookContent());
    // The names' 16-bit count lies right before the first name's one-byte length.
    const std::size_t firstName = whole.find("\x03" "Ann");
    const std::size_t secondName = whole.find("\x03" "Bob");

    std::string moreNames = whole;
    moreNames[firstName - 2] = 3;
    std::string longString = whole;
    longString.replace(secondName, 1, "\xFF\xFF\xFF\xFF\xFF\xFF\xFF");
    std::string negativeCount = whole;
    negativeCount.replace(0, 4, "\xFF\xFF\xFF\xFF");
    return {
        {"names count 2 made 3", moreNames, 1, {"Ann", "Bob"}},
        {"a string length of 0xFFFFFFFF", longString, 1, {"Ann"}},
        {"an allocation count of -1", negativeCount, 0, {}},
    };
}

}  // namespace datafile_test
