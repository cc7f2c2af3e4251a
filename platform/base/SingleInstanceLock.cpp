/*
 * Keeps an exclusive flock on the program's lock file for as long as the object lives, with a
 * descriptor of -1 standing for a lock it did not get.
 */
#include "platform/base/SingleInstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

std::string SingleInstanceLock::DefaultFolder()
{
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) return runtime;
    // A private folder per user under the temp folder.
    std::error_code error;
    const auto folder = std::filesystem::temp_directory_path(error) /
                        ("dovrin-" + std::to_string(static_cast<unsigned long>(getuid())));
    ::mkdir(folder.c_str(), 0700);
    return folder.string();
}

SingleInstanceLock::SingleInstanceLock(const std::string& programName)
    : SingleInstanceLock(programName, DefaultFolder())
{
}

SingleInstanceLock::SingleInstanceLock(const std::string& programName, const std::string& folder)
{
    const std::string path = folder + "/" + programName + ".lock";
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0) return;
    // LOCK_NB makes a second copy fail at once instead of waiting for the first to end.
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd_);
        // With -1 the destructor does not close this number again, which may belong to another
        // file by then.
        fd_ = -1;
    }
}

SingleInstanceLock::~SingleInstanceLock()
{
    if (fd_ >= 0) ::close(fd_);
}
