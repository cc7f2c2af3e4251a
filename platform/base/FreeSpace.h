#pragma once

// The room left for an ordinary user on the file system that holds a folder. Tests set it
// through the seam to try what happens on a full disk.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/base/Seam.h"

struct FreeSpaceTag;
using FreeSpaceSeam = Seam<FreeSpaceTag, std::optional<std::uint64_t>(const std::string&)>;

// Bytes available to an unprivileged user, or nothing when the folder cannot be examined.
std::optional<std::uint64_t> FreeBytesAt(const std::string& folder);
