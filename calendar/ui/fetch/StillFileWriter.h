#pragma once

// A fetched picture put into the Stills folder the way a scan may never see half of it: written
// whole under a hidden name (a scan passes over names beginning with '.'), synced, then renamed
// to its still name, never over a file that has that name already.

#include <string>
#include <string_view>

// `stillsFolder` ends in '/'; `name` is a still name (one plain file name). Empty on success,
// else why nothing was written (no file is left behind).
std::string WriteStillIntoPlace(const std::string& stillsFolder, const std::string& name,
                                std::string_view bytes);
