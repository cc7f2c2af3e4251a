/*
 * Plans the demo folder as data: each entry pairs a scene with a file name, and painting and
 * writing are left to the caller. Dates are derived from the given day, packed with title and text
 * into a StillNameInput and turned into a name by EncodeStillName, except for the timed still,
 * whose name is spelled out. The list of days with their own picture relies on the same midwinter
 * rule as the plan, so the two agree.
 */
#include "tools/demo/DemoStills.h"

#include "calendar/core/media/AllocationKind.h"
#include "calendar/core/media/StillName.h"

namespace {

constexpr const char* kLink = "pictures.htm";

CalendarDateTime DaysLater(const CalendarDateTime& day, int days)
{
    return CalendarDateTime(day.Value() + days, CalendarDateTime::Status::Valid);
}

struct MonthSpan {
    CalendarDateTime first, last;
};

// The month `offset` months after the month of `day`.
MonthSpan MonthOf(const CalendarDateTime& day, int offset)
{
    // Counting in months lets the offset cross a year end: January 2025 with offset -1 gives 2025
    // * 12 + 0 - 1 = 24299, which splits into year 2024 and month 11 + 1 = 12.
    const int index = day.Year() * 12 + (day.Month() - 1) + offset;
    const int year = index / 12, month = index % 12 + 1;
    return {CalendarDateTime::FromParts(year, month, 1),
            CalendarDateTime::FromParts(year, month, CalendarDateTime::DaysInMonth(year, month))};
}

StillNameInput Allocated(const char* title, const char* info, AllocationKind kind,
                         CalendarDateTime begin, CalendarDateTime end, bool locked = false)
{
    return {title, info, kLink, kind, begin, end, locked};
}

StillNameInput Unallocated(const char* title, const char* info)
{
    // With kind None the dates stay default-constructed.
    return Allocated(title, info, AllocationKind::None, {}, {});
}

// The longest night of the year, unless that is today, which already has its own picture.
CalendarDateTime MidwinterDay(const CalendarDateTime& today)
{
    const CalendarDateTime midwinter = CalendarDateTime::FromParts(today.Year(), 12, 21);
    // On 21 December the picture moves to the 22nd, so the two day pictures never claim the same
    // date.
    return midwinter == today ? DaysLater(midwinter, 1) : midwinter;
}

// Only picture packs bring a timer section: "7" is a pack's prefix, then a picture without
// allocation that comes up 30 seconds after the start and stays for 12 seconds.
std::string TimedStillName()
{
    // The pieces join to 7^After the shower^A rainbow passes by^pictures.htm^3^0^30-12-0-0, where
    // the last field begins with the 30 and 12 seconds.
    return std::string("7^After the shower^A rainbow passes by^") + kLink + "^3^0^30-12-0-0";
}

}  // namespace

std::vector<DemoStill> PlanDemoStills(const CalendarDateTime& today)
{
    const MonthSpan thisMonth = MonthOf(today, 0), nextMonth = MonthOf(today, 1),
                    lastMonth = MonthOf(today, -1);
    // The user-defined span runs from one to seven days after today, seven days with both ends
    // counted: from the 10th it is the 11th to the 17th.
    const std::vector<std::pair<Scene, StillNameInput>> named = {
        {Scene::HillsMorning, Allocated("Morning over the hills", "A clear start to the day",
                                        AllocationKind::Day, today, today)},
        {Scene::HarbourDawn, Allocated("Harbour at dawn", "Boats waiting for the tide",
                                       AllocationKind::Month, thisMonth.first, thisMonth.last)},
        {Scene::MountainLake,
         Allocated("Mountain lake", "Still water: the peaks appear twice",
                   AllocationKind::UserDefined, DaysLater(today, 1), DaysLater(today, 7))},
        {Scene::LavenderRows, Allocated("Lavender rows", "Summer scent in straight lines",
                                        AllocationKind::Month, nextMonth.first, nextMonth.last,
                                        true)},
        {Scene::EveningSea, Allocated("Evening sea", "The sun goes down in the west",
                                      AllocationKind::Month, lastMonth.first, lastMonth.last)},
        {Scene::NorthernLights,
         Allocated("Northern lights", "Green curtains over the pines", AllocationKind::Day,
                   MidwinterDay(today), MidwinterDay(today))},
        {Scene::Dunes, Unallocated("Dunes in the afternoon", "The wind draws in the sand")},
        {Scene::WinterPines, Unallocated("Pines in the snow", "Quiet after the snowfall")},
        {Scene::MistyForest, Unallocated("Misty forest", "Layers of blue in the morning")},
        {Scene::Shore, Unallocated("The shore at noon", "Foam, warm sand and a gull")},
        {Scene::ColourField, Unallocated("Three fields of colour", "Ochre, rust and cream")},
        {Scene::SoftLights, Unallocated("Soft lights", "Lamps seen through a rainy window")},
        {Scene::AutumnField, Unallocated("Autumn field", "Trees turning gold and red")},
        {Scene::MeadowBloom, Unallocated("Meadow in bloom", "A thousand small flowers")},
    };
    std::vector<DemoStill> stills;
    for (const auto& [scene, fields] : named) stills.push_back({scene, EncodeStillName(fields)});
    // Added after the loop because its name is already finished and must not be encoded again.
    stills.push_back({Scene::Rainbow, TimedStillName()});
    return stills;
}

std::vector<CalendarDateTime> DaysWithTheirOwnPicture(const CalendarDateTime& today)
{
    // These must stay the dates given AllocationKind::Day in PlanDemoStills; a further day picture
    // there needs its date here too.
    return {today, MidwinterDay(today)};
}

std::vector<DemoNewStill> PlanNewStills()
{
    return {{Scene::QuietBay, "Quiet bay.jpg"},
            {Scene::GoldenHills, "Golden hills.jpg"},
            {Scene::FirstSnow, "First snow.jpg"}};
}
