#pragma once

// A fetched picture put into the Stills folder the way a scan may never see half of it: written
// whole under a hidden name (a scan passes over names beginning with '.'), synced, then renamed
// to its still name, never over a file that has that name already, and the folder synced so
// that the new name itself survives a power cut.

#include <chrono>
#include <string>
#include <string_view>

// `stillsFolder` ends in '/'; `name` is a still name (one plain file name). Empty on success,
// else why nothing was written (no file is left behind).
std::string WriteStillIntoPlace(const std::string& stillsFolder, const std::string& name,
                                std::string_view bytes);

// Hidden files a write left behind when its program ended midway (a crash, a power cut), last
// changed longer ago than `age`, removed from `stillsFolder`. A write under way is far younger.
void RemoveStaleHiddenFiles(const std::string& stillsFolder,
                            std::chrono::hours age = std::chrono::hours(24));
