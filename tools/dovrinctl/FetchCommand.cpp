// fetch: one day's picture from a picture source into the program folder's Stills, the way the
// calendar fetches it.

#include <QCoreApplication>
#include <QEventLoop>
#include <filesystem>
#include <iostream>
#include <optional>

#include "calendar/core/datafile/CalendarData.h"
#include "calendar/core/navigation/ShownDate.h"
#include "calendar/core/sources/SourceSettings.h"
#include "calendar/ui/fetch/SourceFetch.h"
#include "calendar/ui/fetch/SourcesSettingsFile.h"
#include "platform/base/Clock.h"
#include "platform/net/NetworkHttpClient.h"
#include "tools/dovrinctl/Commands.h"
#include "tools/dovrinctl/DateJson.h"
#include "tools/dovrinctl/Json.h"

namespace {

// What the command line asked for. An empty source means that none was named, which leaves the
// choice to ChosenSource.
struct FetchArguments {
    CalendarDateTime day;
    std::optional<SourceName> source;
};

// Takes DATE and --source in either order. A repeated --source overrides the earlier one, while a
// second DATE is an error; any other word, a mistyped option too, is tried as the DATE.
FetchArguments ReadArguments(const Arguments& arguments)
{
    FetchArguments read{LocalNow().DateOnly(), std::nullopt};
    bool dayGiven = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == "--source") {
            if (i + 1 >= arguments.size()) throw UsageError("--source needs a source's name");
            // Steps over the name as well, so the loop does not take it for a DATE, and the
            // message below quotes the name rather than the option.
            read.source = SourceFromKey(arguments[++i]);
            if (!read.source)
                throw UsageError("--source must be wikimedia, apod or bing: " + arguments[i]);
        } else if (!dayGiven) {
            const auto given = ParseDay(arguments[i]);
            if (!given) throw UsageError("DATE must be a real day written YYYY-MM-DD");
            read.day = *given;
            dayGiven = true;
        } else {
            throw UsageError("fetch takes at most one DATE");
        }
    }
    // Checked after the loop, so that it covers the default day too. Both sides are whole days, so
    // today itself passes.
    if (read.day.Year() < kFirstShownYear || read.day.Value() > LocalNow().DateOnly().Value()) {
        throw UsageError("DATE must lie between " + std::to_string(kFirstShownYear) +
                         " and today");
    }
    return read;
}

// The source asked for, else the first one the user turned on, else Commons.
SourceName ChosenSource(const std::optional<SourceName>& asked, const SourceSettings& settings)
{
    if (asked) return *asked;
    const std::vector<SourceName> enabled = EnabledSources(settings);
    return enabled.empty() ? SourceName::Wikimedia : enabled.front();
}

// Makes one call out of a fetch that reports through callbacks: it runs an event loop until the
// fetch says it has finished, then hands back the stored result.
DayFetchResult FetchOneDay(CalendarData& data, SourceName source, const SourceSettings& settings,
                           const CalendarDateTime& day)
{
    // QCoreApplication keeps referring to argc and argv for as long as it lives, so they are
    // static and not temporaries.
    static int argc = 1;
    static char name[] = "dovrinctl";
    static char* argv[] = {name, nullptr};
    // Created before the client and the event loop, which need an application, and destroyed after
    // them, as locals go in reverse order.
    const QCoreApplication application(argc, argv);
    NetworkHttpClient client;
    QEventLoop loop;
    std::optional<DayFetchResult> outcome;
    // The callbacks hold references to outcome and loop, so both are declared before the fetch and
    // outlive it. The first stores the day's result, the second ends the loop.
    SourceFetch fetch(
        client, data, source, settings, {day},
        [&](const DayFetchResult& result) { outcome = result; }, [&] { loop.quit(); });
    fetch.Start();
    loop.exec();
    // Relies on the result callback having run before the one that ends the loop; an empty outcome
    // must not be dereferenced.
    return *outcome;
}

}  // namespace

int RunFetch(const Arguments& arguments, const std::optional<std::string>& home)
{
    const FetchArguments read = ReadArguments(arguments);
    std::error_code error;
    // Catches a mistyped --home with a message that names it. An empty one is left to
    // ProgramFolderOfCommand, which has its own message. With the error argument, a failed lookup
    // counts as no folder instead of throwing.
    if (home && !home->empty() && !std::filesystem::is_directory(*home, error)) {
        throw UsageError("the program folder " + *home + " does not exist");
    }
    const ProgramFolders folders = ProgramFolderOfCommand(home);
    // Tested before any fetching, so that a picture is not asked for with nowhere to put it.
    if (!std::filesystem::is_directory(folders.stills, error)) {
        throw UsageError("the program folder has no Stills folder: " + folders.stills);
    }
    const SourceSettings settings =
        SourcesSettingsFile(SourcesSettingsFile::DefaultFile()).Read();
    const SourceName source = ChosenSource(read.source, settings);

    CalendarData data(folders);
    data.LoadToLook();
    const DayFetchResult result = FetchOneDay(data, source, settings, read.day);
    // Printed for each outcome, failure included, so a script can read the result line from
    // standard output; "still" is null when there is no still name.
    const Json out = Json::object({
        {"still", result.still.empty() ? Json() : Json(result.still)},
        {"source", std::string(SourceKey(source))},
        {"date", FormatDay(read.day)},
        {"result", result.line},
    });
    std::cout << DumpJson(out) << '\n';
    switch (result.outcome) {
    case FetchOutcome::Fetched: return 0;
    case FetchOutcome::NoPicture:
    case FetchOutcome::NotYetPublished:
    case FetchOutcome::AlreadyThere: return 1;
    case FetchOutcome::Failed: break;
    }
    // A failure is told on standard error as well, and shares status 2 with the errors that main
    // catches.
    std::cerr << "dovrinctl: " << result.line << '\n';
    return 2;
}
