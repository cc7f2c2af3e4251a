/*
 * Table checks on two questions asked of a path: does the file name begin with the pack prefix,
 * and is it an archive or a program; folders in the path count for neither.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "calendar/core/packs/PackFile.h"

TEST(PackFile, ThePrefixIsComparedWithCaseOnTheNameWithoutItsFolder)
{
    // Case and position both matter: a leading space fails, and so does a prefix found only in a
    // folder's name.
    const std::pair<const char*, bool> cases[] = {
        {"Dovrin-Autumn.run", true},
        {"/home/u/Downloads/Dovrin.sh", true},
        {"/srv/dovrin/Dovrin-Autumn.tar.gz", true},
        {"Dovrin", true},
        {"dovrin-Autumn.run", false},
        {"DOVRIN-Autumn.zip", false},
        {"/home/Dovrin/autumn.run", false},
        {"Dovri.run", false},
        {" Dovrin.run", false},
        {"", false},
    };
    for (const auto& [path, expected] : cases) EXPECT_EQ(HasPackPrefix(path), expected) << path;
}

TEST(PackFile, ArchivesAreKnownByTheirEndingEverythingElseIsAProgram)
{
    // Endings match in either case, but ".gz" alone is not enough, so "Dovrin-A.gz" is a program.
    const std::pair<const char*, PackForm> cases[] = {
        {"Dovrin-A.tar.gz", PackForm::Archive},  {"Dovrin-A.TGZ", PackForm::Archive},
        {"Dovrin-A.tar.xz", PackForm::Archive},  {"/p/Dovrin-A.Zip", PackForm::Archive},
        {"Dovrin-A.run", PackForm::Program},     {"Dovrin-A.sh", PackForm::Program},
        {"Dovrin-A", PackForm::Program},         {"Dovrin-A.gz", PackForm::Program},
        {"/p/x.zip/Dovrin-A", PackForm::Program},
    };
    for (const auto& [path, expected] : cases) EXPECT_EQ(PackFormOf(path), expected) << path;
}
