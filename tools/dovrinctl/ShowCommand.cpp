// show: the picture and the text of the day for a date, chosen by the calendar's own chooser
// after the calendar's start-up steps: data file, texts, still scan, merge.

#include <iostream>

#include "calendar/core/datafile/CalendarData.h"
#include "calendar/core/pictureofday/PictureOfTheDay.h"
#include "platform/base/CRuntimeRandom.h"
#include "tools/dovrinctl/Commands.h"
#include "tools/dovrinctl/DateJson.h"

namespace {

// One question is asked, so the timed pictures never fire.
class NoTimers : public TimerHost {
public:
    void StartTimer(int, int) override {}
    void StopTimer(int) override {}
};

}  // namespace

int RunShow(const Arguments& arguments, const std::optional<std::string>& home)
{
    if (arguments.size() != 1) throw UsageError("show needs exactly one DATE");
    const auto date = ParseDay(arguments[0]);
    if (!date) throw UsageError("DATE must be a real day written YYYY-MM-DD");
    const ProgramFolders folders = ProgramFolderOfCommand(home);

    // What the calendar has read when it shows its first date; a damaged data file stays where
    // it is, as this command only looks.
    CalendarData media(folders);
    media.LoadToLook();

    CRuntimeRandom random;
    NoTimers timers;
    PictureOfTheDay chooser(media.Stills(), media.Allocations(), media.Texts(), random, timers);
    const DayChoice choice = chooser.ForDate(*date);
    // A still drawn at random depends on the calendar's seed, the time it starts: only an
    // allocated still is the one the calendar shows.
    const bool hasStill = choice.allocated && choice.still;
    const bool hasText = choice.text.action == TextOfDayChange::Action::Show;
    const Json out = Json::object({
        {"date", FormatDay(*date)},
        {"still", hasStill ? Json(*choice.still) : Json()},
        {"text", hasText ? Json(date->DayOfYear()) : Json()},
    });
    std::cout << DumpJson(out) << '\n';
    return 0;
}
