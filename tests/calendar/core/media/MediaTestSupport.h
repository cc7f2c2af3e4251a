#pragma once

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>

#include "platform/base/CalendarDateTime.h"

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

// Sets TZ for the lifetime of the object and restores the previous value.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone)
    {
        if (const char* old = std::getenv("TZ")) previous_ = old;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~ScopedTimeZone()
    {
        if (previous_) {
            ::setenv("TZ", previous_->c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    std::optional<std::string> previous_;
};

inline CalendarDateTime Date(int year, int month, int day, int hour = 0, int minute = 0)
{
    return CalendarDateTime::FromParts(year, month, day, hour, minute);
}

}  // namespace media_test
