// pack: an archive pack from still files, for sharing a collection.

#include <filesystem>
#include <iostream>

#include "calendar/core/media/StillName.h"
#include "calendar/core/packs/ArchivePackWriter.h"
#include "calendar/core/packs/PackFile.h"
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
        members.push_back({name, *still});
    }
    if (const std::string error = WriteArchivePack(out, members); !error.empty())
        throw UsageError(error);
    std::cout << out << ": " << members.size() << " pictures\n";
    return 0;
}
