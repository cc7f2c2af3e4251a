// background in a build without Qt (DOVRIN_CORE_ONLY): the desktop is reached through Qt's
// D-Bus and processes, which such a build leaves out.

#include "tools/dovrinctl/Commands.h"

int RunBackground(const Arguments&, const std::optional<std::string>&)
{
    throw UsageError("background is not part of this build (it was built without Qt)");
}
