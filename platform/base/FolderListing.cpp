#include "platform/base/FolderListing.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>

namespace {

FolderEntry EntryOf(DIR* folder, const dirent& entry)
{
    FolderEntry result{entry.d_name};
    if (entry.d_type != DT_UNKNOWN && entry.d_type != DT_LNK) {
        result.isFolder = entry.d_type == DT_DIR;
        result.isRegularFile = entry.d_type == DT_REG;
        return result;
    }
    // Some file systems do not say; links count as what they point to, a broken one as neither.
    struct stat status {};
    if (::fstatat(::dirfd(folder), entry.d_name, &status, 0) == 0) {
        result.isFolder = S_ISDIR(status.st_mode);
        result.isRegularFile = S_ISREG(status.st_mode);
    }
    return result;
}

}  // namespace

// readdir rather than std::filesystem: a Stills folder may hold tens of thousands of names, and
// the listing is most of the start-up's work on such a folder.
std::vector<FolderEntry> ListFolder(const std::string& folder)
{
    std::vector<FolderEntry> entries;
    const std::unique_ptr<DIR, int (*)(DIR*)> handle(::opendir(folder.c_str()), &::closedir);
    if (!handle) return entries;
    while (const dirent* entry = ::readdir(handle.get())) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        entries.push_back(EntryOf(handle.get(), *entry));
    }
    std::sort(entries.begin(), entries.end(),
              [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
    return entries;
}
