// show: the picture and the text of the day for a date, chosen by the calendar's own chooser
// after the calendar's start-up steps: data file, texts, still scan, merge.

#include <fstream>
#include <iostream>
#include <iterator>

#include "calendar/core/datafile/DataFile.h"
#include "calendar/core/media/StillCollection.h"
#include "calendar/core/media/TextCollection.h"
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

// Never moved aside: the commands that read it only look.
DayMediaToLook::DayMediaToLook(const ProgramFolders& folders)
    : texts(folders.text), stills(folders.stills)
{
    std::ifstream in(folders.dataFile, std::ios::binary);
    if (in) {
        const std::string bytes{std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>()};
        DecodeDataFile(bytes, content);
    }
    ReadDayMedia(texts, stills, content.allocations);
}

int RunShow(const Arguments& arguments, const std::optional<std::string>& home)
{
    if (arguments.size() != 1) throw UsageError("show needs exactly one DATE");
    const auto date = ParseDay(arguments[0]);
    if (!date) throw UsageError("DATE must be a real day written YYYY-MM-DD");
    const ProgramFolders folders = ProgramFolderOfCommand(home);

    DayMediaToLook media(folders);

    CRuntimeRandom random;
    NoTimers timers;
    PictureOfTheDay chooser(media.stills, media.content.allocations, media.texts, random, timers);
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
