// pack: an archive pack from still files, for sharing a collection; install-pack: an archive
// pack into the program folder, as the calendar installs it.

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <optional>

#include "calendar/core/media/StillName.h"
#include "calendar/core/packs/ArchivePackInstaller.h"
#include "calendar/core/packs/ArchivePackWriter.h"
#include "calendar/core/packs/PackFile.h"
#include "calendar/core/sources/SourceSettings.h"
#include "calendar/core/packs/PackSummaryText.h"
#include "tools/dovrinctl/Commands.h"

int RunPack(const Arguments& arguments)
{
    if (arguments.size() < 2) throw UsageError("pack needs OUT and at least one STILL");
    const std::string& out = arguments.front();
    if (!HasPackPrefix(out))
        throw UsageError("the pack's file name must begin with '" + std::string(kPackPrefix) +
                         "', or the calendar will not take it: " + out);
    if (PackFormOf(out) != PackForm::Archive)
        throw UsageError("the pack's file name must end in .tar.gz, .tgz, .tar.xz or .zip: " +
                         out);
    std::vector<PackMember> members;
    for (auto still = arguments.begin() + 1; still != arguments.end(); ++still) {
        const std::string name = std::filesystem::path(*still).filename().string();
        if (!IsWellFormedStillName(name))
            throw UsageError("not the name of a still picture: " + name);
        if (IsBingLink(DecodeStillName(name).link))
            // Bing gives its pictures for use as a desktop background only.
            throw UsageError("Bing's pictures are for use as a desktop background only and may "
                             "not go into a pack: " + name);
        members.push_back({name, *still});
    }
    if (const std::string error = WriteArchivePack(out, members); !error.empty())
        throw UsageError(error);
    std::cout << out << ": " << members.size() << " pictures\n";
    return 0;
}

int RunInstallPack(const Arguments& arguments, const std::optional<std::string>& home)
{
    if (arguments.size() != 1) throw UsageError("install-pack needs exactly one PACK");
    const std::string& pack = arguments.front();
    if (!HasPackPrefix(pack))
        throw UsageError("not a Dovrin image file (the name must begin with '" +
                         std::string(kPackPrefix) + "'): " + pack);
    // A program pack runs with all the user's rights; only the calendar starts one, when the user
    // chooses it there.
    if (PackFormOf(pack) != PackForm::Archive)
        throw UsageError("a program pack is never run from here; install it from the calendar's "
                         "Options window: " + pack);
    const ProgramFolders folders = ProgramFolderOfCommand(home);
    // Run by root (for a user, say), whatever the install makes is the program folder's owner's,
    // so that a killed install leaves nothing the owner's own installs cannot remove.
    std::optional<FileOwner> owner;
    struct stat folder {};
    if (::geteuid() == 0 && ::stat(folders.program.c_str(), &folder) == 0)
        owner = FileOwner{folder.st_uid, folder.st_gid};
    const ArchivePackSummary summary = InstallArchivePack(pack, folders.stills, {}, {}, {}, owner);
    std::cout << ArchivePackSummaryText(FileNameOf(pack), summary) << '\n';
    if (summary.installedCount == 0) return 2;
    return summary.refusedCount > 0 || !summary.complete ? 1 : 0;
}
