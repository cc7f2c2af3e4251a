#pragma once

// Makes an archive pack from still files, in the form its name asks for (.tar.gz, .tgz, .tar.xz
// or .zip): every file a plain member named as given, in the archive's top folder, readable by
// all. Used by dovrinctl, the demo folder and the benchmarks; the calendar only reads packs.

#include <string>
#include <vector>

struct PackMember {
    std::string name;        // the name in the pack, bytes
    std::string sourcePath;  // the file whose bytes it carries
};

// Writes the pack next to outPath under a temporary name and renames it into place, so a failure
// leaves no half pack. Returns an empty string on success, else what went wrong.
std::string WriteArchivePack(const std::string& outPath, const std::vector<PackMember>& members);
