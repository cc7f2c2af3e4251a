#pragma once

// What the installer's tests share: still names, a program folder's Stills beside a folder that
// a hostile pack aims at, and the refusals of a summary by name.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "calendar/core/packs/ArchivePackInstaller.h"
#include "tests/calendar/core/packs/PackTestSupport.h"

namespace pack_test {

inline const std::string kAutumn = "^Autumn^Leaves^autumn.htm^3^0";
inline const std::string kWinter = "^Winter^Snow^^2951868800^0";
inline const std::string kSpring = "x^Spring^^^0951868800-954460800^1.jpg";

// A program folder's Stills next to a folder outside it that a hostile pack aims at.
struct PackFixture {
    TempFolder root{::testing::UnitTest::GetInstance()->current_test_info()->name()};
    fs::path stills = root.Path() / "Stills";
    fs::path outside = root.Path() / "outside";
    std::string pack = root / "Dovrin-Test.tar.gz";

    PackFixture()
    {
        fs::create_directories(stills);
        fs::create_directories(outside);
        WriteFile(outside / "target", "outside");
    }

    ArchivePackSummary Install(const ArchivePackLimits& limits = {}) const
    {
        return InstallArchivePack(pack, stills.string(), {}, limits);
    }
};

inline std::map<std::string, MemberRefusal> RefusalsByName(const ArchivePackSummary& summary)
{
    std::map<std::string, MemberRefusal> refusals;
    for (const RefusedMember& member : summary.refused) refusals[member.name] = member.reason;
    return refusals;
}

// The entries of a folder whose names begin with '.': what an install left hidden.
inline std::vector<std::string> HiddenNames(const fs::path& folder)
{
    std::vector<std::string> hidden;
    for (const std::string& name : Names(folder))
        if (name.starts_with('.')) hidden.push_back(name);
    return hidden;
}

}  // namespace pack_test
