#pragma once

// The entries of a folder (files and sub-folders, not "." and ".."), ordered by name byte for
// byte, so every run and every machine sees the same order. A missing or unreadable folder
// gives an empty list.

#include <string>
#include <vector>

struct FolderEntry {
    std::string name;  // raw bytes as on disk
    bool isFolder = false;
    bool isRegularFile = false;  // a regular file, or a link to one
};

std::vector<FolderEntry> ListFolder(const std::string& folder);
