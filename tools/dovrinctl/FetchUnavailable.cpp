// fetch in a build without Qt (DOVRIN_CORE_ONLY): the HTTP client is Qt's, which such a build
// leaves out.

#include "tools/dovrinctl/Commands.h"

int RunFetch(const Arguments&, const std::optional<std::string>&)
{
    throw UsageError("fetch is not part of this build (it was built without Qt)");
}
