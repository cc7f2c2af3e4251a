// show: the picture and the text of the day for a date, as the calendar chooses them when it
// starts: data file, texts, still scan, merge.

#include <fstream>
#include <iostream>
#include <iterator>

#include "calendar/datafile/DataFile.h"
#include "calendar/media/StillCollection.h"
#include "calendar/media/TextCollection.h"
#include "tools/dovrinctl/Commands.h"
#include "tools/dovrinctl/DateJson.h"

namespace {

class NoTimers : public TimerHost {
public:
    void StartTimer(int, int) override {}
    void StopTimer(int) override {}
};

// The data file as the calendar would read it, but never moved aside: show only looks.
void ReadDataFile(const std::string& path, DataFileContent& content)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return;
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    DecodeDataFile(bytes, content);
}

}  // namespace

int RunShow(const Arguments& arguments, const std::optional<std::string>& home)
{
    if (arguments.size() != 1) throw UsageError("show needs exactly one DATE");
    const auto date = ParseDay(arguments[0]);
    if (!date) throw UsageError("DATE must be a real day written YYYY-MM-DD");
    const std::string folder = ProgramFolder(home);

    DataFileContent content;
    ReadDataFile(folder + "Dovrin.db", content);
    TextCollection texts(folder + "Media/Text/");
    texts.LoadTexts();
    StillCollection stills(folder + "Media/Stills/");
    NoTimers timers;
    stills.ScanStills(timers);
    content.allocations.MergeStillAllocations(stills);

    const std::string still = content.allocations.GetPictureForDate(*date, stills);
    CRuntimeRandom random;
    const int day = date->DayOfYear();
    const bool hasText = texts.GetText(day, random).has_value();
    const JsonValue out = JsonValue::Object{
        {"date", FormatDay(*date)},
        {"still", still.empty() ? JsonValue() : JsonValue(still)},
        {"text", hasText ? JsonValue(day) : JsonValue()},
    };
    std::cout << out.Dump() << '\n';
    return 0;
}
