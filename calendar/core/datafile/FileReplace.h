#pragma once

// Writing a file so that it is always either its old or its new content, and putting a file
// aside without overwriting anything.

#include <optional>
#include <string>
#include <string_view>

// The end of a save: done, or not done with the reason in words a user can read.
struct SaveOutcome {
    bool saved = false;
    std::string reason;  // empty when saved

    explicit operator bool() const { return saved; }
    static SaveOutcome Saved() { return {true, {}}; }
    static SaveOutcome Failed(std::string reason) { return {false, std::move(reason)}; }
};

// Writes the bytes to a temporary file beside the file, syncs it, renames it over the file and
// syncs the folder. A path that is a symbolic link is followed: the link stays and its target
// (which may not exist yet) gets the content, in the target's folder. A file the user may not
// write is not replaced. The replacement keeps the file's mode, and its owner and group where
// the user may set them. On any failure (no room, read-only file or folder, write error) the
// file keeps its old content byte for byte and the temporary file is removed.
SaveOutcome ReplaceFileContents(const std::string& path, std::string_view bytes);

// The temporary file ReplaceFileContents writes before the rename (beside the file itself, not
// beside a link to it).
std::string ReplacementPathFor(const std::string& path);

// Renames path to path + suffix, or, when that exists, path + suffix + ".1", ".2", ...; never
// replaces an existing file. The new path, or nothing when the file could not be moved.
std::optional<std::string> MoveAside(const std::string& path, const std::string& suffix);
