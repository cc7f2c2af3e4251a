#pragma once

// What the calendar makes of a chosen image pack file, by its name alone: whether it is a pack
// at all (the product prefix, compared with case) and in which form it comes. Program packs are
// started; archive packs are unpacked by the calendar itself.

#include <string_view>

enum class PackForm { Program, Archive };

inline constexpr std::string_view kPackPrefix = "Dovrin";

// The name without its folder begins with "Dovrin", letter case included.
bool HasPackPrefix(std::string_view fileName);

// ".tar.gz", ".tgz", ".tar.xz" and ".zip" (in any letter case) are archives; everything else is
// taken for a program.
PackForm PackFormOf(std::string_view fileName);

// The part of a path after its last '/'.
std::string_view FileNameOf(std::string_view path);
