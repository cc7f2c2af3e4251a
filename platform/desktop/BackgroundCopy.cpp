/*
 * Puts a picture into the copy folder under a time-stamped name and clears out earlier copies. The
 * bytes first go to a hidden file in the same folder, so that the last step is a rename within one
 * folder and no half-written picture is seen under a final name. Removal picks files by the same
 * prefix and extension that writing uses, so the two must change together.
 */
#include "platform/desktop/BackgroundCopy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>

#include "platform/base/FileRename.h"
#include "platform/base/RegularFile.h"

namespace fs = std::filesystem;

namespace {

constexpr char kPrefix[] = "dovrin-";
constexpr char kExtension[] = ".jpg";
// More copies made within one second than this mean something is wrong.
constexpr int kMostNamesPerSecond = 1000;

std::string WithFinalSlash(std::string folder)
{
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

std::string StampOf(const CalendarDateTime& now)
{
    char stamp[32];
    // Zero-padded fields keep names in time order: 5 March 2024, 07:08:09 gives "20240305-070809".
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", now.Year(), now.Month(),
                  now.Day(), now.Hour(), now.Minute(), now.Second());
    return stamp;
}

bool WriteAll(int fd, const std::string& bytes)
{
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t done = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (done < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // write() may take only part of the bytes; the next round goes on from there.
        written += static_cast<std::size_t>(done);
    }
    return true;
}

// The bytes in a hidden file of the folder, on disk and readable by the user's other programs:
// its path, or else the system's error number.
struct HiddenFile {
    std::string path;
    int error = 0;
};
HiddenFile WriteHiddenFile(const std::string& folder, const std::string& bytes)
{
    std::string path = folder + ".dovrin-XXXXXX.part";
    // The 5 is the length of ".part", which must stay behind the XXXXXX; mkstemps writes the name
    // it chose into path itself.
    const int fd = ::mkstemps(path.data(), 5);
    if (fd < 0) return {{}, errno};
    // mkstemps creates the file for its owner alone, hence the fchmod. The fsync comes before the
    // caller's rename, so the final name is not given to data still waiting to reach the disk.
    const bool written = ::fchmod(fd, 0644) == 0 && WriteAll(fd, bytes) && ::fsync(fd) == 0;
    // errno is saved before close(), which may overwrite it.
    int error = written ? 0 : errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0) return {path, 0};
    ::unlink(path.c_str());
    return {{}, error};
}

// Why a picture could not be read, in words.
std::string WhyUnreadable(const std::string& path)
{
    // This looks at the file afresh after the read has failed, so it may find nothing wrong; the
    // last return covers that.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return std::strerror(errno);
    if (S_ISDIR(info.st_mode)) return "it is a folder";
    if (!S_ISREG(info.st_mode)) return "it is not a plain file";
    // O_NONBLOCK keeps the open from hanging should the path have become a pipe since the stat.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::strerror(errno);
    ::close(fd);
    return "reading it failed";
}

// The path with its links and dots resolved as far as it exists, for comparing.
fs::path Resolved(const fs::path& path)
{
    std::error_code error;
    fs::path resolved = fs::weakly_canonical(path, error);
    return error ? path.lexically_normal() : resolved;
}

}  // namespace

bool IsBackgroundCopyName(const std::string& fileName)
{
    const std::size_t prefix = sizeof kPrefix - 1;
    const std::size_t extension = sizeof kExtension - 1;
    // The size must exceed 7 + 4 = 11, so a bare "dovrin-.jpg" with nothing between does not
    // count.
    return fileName.size() > prefix + extension && fileName.starts_with(kPrefix) &&
           fileName.ends_with(kExtension);
}

BackgroundCopyResult WriteBackgroundCopy(const std::string& picture, const std::string& folder,
                                         const CalendarDateTime& now)
{
    const std::optional<std::string> bytes = ReadRegularFile(picture);
    if (!bytes) return {{}, picture + ": cannot be read: " + WhyUnreadable(picture)};
    // Checked before WithFinalSlash, which would turn an empty folder into "/".
    if (folder.empty()) {
        return {{}, "there is no folder for the copy (neither XDG_DATA_HOME nor HOME is set)"};
    }
    const std::string target = WithFinalSlash(folder);
    std::error_code error;
    // create_directories also returns false when the folder already exists; only the error code
    // tells a failure.
    if (!fs::create_directories(target, error) && error) {
        return {{}, target + ": " + error.message()};
    }
    const HiddenFile hidden = WriteHiddenFile(target, *bytes);
    if (hidden.path.empty()) return {{}, target + ": " + std::strerror(hidden.error)};

    const std::string stem = target + kPrefix + StampOf(now);
    for (int number = 1; number <= kMostNamesPerSecond; ++number) {
        std::string path = stem;
        if (number > 1) {
            path += '-';
            path += std::to_string(number);
        }
        path += kExtension;
        error = RenameWithoutReplacing(hidden.path, path);
        if (!error) return {path, {}};
        // Only a taken name is worth another number; any other error would come back for each one.
        if (error != std::errc::file_exists) break;
    }
    ::unlink(hidden.path.c_str());
    return {{}, stem + kExtension + ": " + (error ? error.message() : "every name is taken")};
}

void RemoveEarlierCopies(const std::string& folder, const std::vector<std::string>& keep)
{
    std::set<fs::path> kept;
    // Both sides are resolved before comparing, so a kept file named through a linked folder still
    // matches its entry.
    for (const std::string& path : keep) kept.insert(Resolved(path));
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        if (!IsBackgroundCopyName(entry.path().filename().string())) continue;
        // is_regular_file follows links, so links need a test of their own to be left alone.
        if (!entry.is_regular_file(error) || entry.is_symlink(error)) continue;
        if (kept.count(Resolved(entry.path())) != 0) continue;
        fs::remove(entry.path(), error);
    }
}
