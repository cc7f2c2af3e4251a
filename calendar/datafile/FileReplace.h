#pragma once

// Writing a file so that it is always either its old or its new content, and putting a file
// aside without overwriting anything.

#include <optional>
#include <string>
#include <string_view>

// Writes the bytes to a temporary file beside path, syncs it, renames it over path and syncs the
// folder. On any failure (no room, read-only folder, write error) path keeps its old content
// byte for byte, the temporary file is removed and the result is false.
bool ReplaceFileContents(const std::string& path, std::string_view bytes);

// The temporary file ReplaceFileContents writes before the rename.
std::string ReplacementPathFor(const std::string& path);

// Renames path to path + suffix, or, when that exists, path + suffix + ".1", ".2", ...; never
// replaces an existing file. The new path, or nothing when the file could not be moved.
std::optional<std::string> MoveAside(const std::string& path, const std::string& suffix);
