// decode and clear: the still name codec on names given as raw bytes.

#include <cstdio>
#include <iostream>

#include "calendar/core/media/StillName.h"
#include "tools/dovrinctl/Commands.h"
#include "tools/dovrinctl/DateJson.h"

// Prints each name's object as soon as it is decoded, so one line of output answers one NAME, in
// the order given.
int RunDecode(const Arguments& names)
{
    if (names.empty()) throw UsageError("decode needs at least one NAME");
    for (const std::string& name : names) {
        const StillNameFields fields = DecodeStillName(name);
        Json out = Json::object({{"title", fields.title},
                                 {"info", fields.info},
                                 {"link", fields.link},
                                 {"kind", static_cast<int>(fields.kind)},
                                 {"begin", DateToJson(fields.begin)},
                                 {"end", DateToJson(fields.end)},
                                 {"locked", fields.locked}});
        // The two times are left out, not written as zero, when the name carries no timer.
        if (fields.hasTimer) {
            out["first_delay_ms"] = fields.firstDelayMs;
            out["display_time_ms"] = fields.displayTimeMs;
        }
        // Goes through DumpJson because the decoded strings may not be UTF-8, which the library's
        // own dump refuses with an exception.
        std::cout << DumpJson(std::move(out)) << '\n';
    }
    return 0;
}

int RunClear(const Arguments& arguments)
{
    if (arguments.size() != 1) throw UsageError("clear needs exactly one NAME");
    // An empty result means there is no name to print. Otherwise the name goes out as its plain
    // bytes, not as JSON, so it can be used directly as a file name.
    const auto cleared = ClearStillAllocation(arguments[0]);
    if (!cleared) {
        std::cerr << "dovrinctl: no new name: the name has fewer than four '^' or ends after the "
                     "fourth\n";
        return 1;
    }
    std::cout << *cleared << '\n';
    return 0;
}
