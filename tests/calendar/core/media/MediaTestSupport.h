#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "platform/base/CalendarDateTime.h"
#include "tests/support/core/ScopedTimeZone.h"

namespace media_test {

// A fresh folder under the temp folder, removed with everything in it at the end of the test.
class TempFolder {
public:
    explicit TempFolder(const std::string& name)
        : path_(std::filesystem::temp_directory_path() /
                ("dovrin-media-" + name + "-" + std::to_string(::getpid())))
    {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() { std::filesystem::remove_all(path_); }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder with a trailing '/', as the collections take it.
    std::string Slashed() const { return path_.string() + "/"; }

    void AddFile(const std::string& nameBytes, const std::string& contents = {}) const
    {
        std::ofstream(path_ / nameBytes, std::ios::binary) << contents;
    }
    void AddFolder(const std::string& nameBytes) const
    {
        std::filesystem::create_directory(path_ / nameBytes);
    }
    // Empties the folder.
    void Reset() const
    {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }

private:
    std::filesystem::path path_;
};

inline CalendarDateTime Date(int year, int month, int day, int hour = 0, int minute = 0)
{
    return CalendarDateTime::FromParts(year, month, day, hour, minute);
}

}  // namespace media_test
