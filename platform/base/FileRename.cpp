#include "platform/base/FileRename.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

std::error_code LastError() { return {errno, std::generic_category()}; }

// For file systems without an atomic no-replace rename: a hard link fails on an existing
// name, and the old name goes only once the new one is there.
std::error_code LinkThenUnlink(const std::string& fromPath, const std::string& toPath)
{
    if (::link(fromPath.c_str(), toPath.c_str()) != 0) return LastError();
    if (::unlink(fromPath.c_str()) != 0) {
        const std::error_code error = LastError();
        ::unlink(toPath.c_str());
        return error;
    }
    return {};
}

}  // namespace

std::error_code RenameWithoutReplacing(const std::string& fromPath, const std::string& toPath)
{
    if (::renameat2(AT_FDCWD, fromPath.c_str(), AT_FDCWD, toPath.c_str(), RENAME_NOREPLACE) == 0) {
        return {};
    }
    if (errno != EINVAL && errno != ENOSYS) return LastError();
    return LinkThenUnlink(fromPath, toPath);
}
