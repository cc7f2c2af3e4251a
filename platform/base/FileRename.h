#pragma once

// Renaming a file without ever replacing another: a file of the new name makes the rename fail
// (as the file rename of the platform the still names come from did), where a plain POSIX
// rename would silently delete that file.

#include <string>
#include <system_error>

// Paths are file-system bytes. An empty error code on success; else the system's reason
// (for example std::errc::file_exists), and nothing has changed.
std::error_code RenameWithoutReplacing(const std::string& fromPath, const std::string& toPath);
