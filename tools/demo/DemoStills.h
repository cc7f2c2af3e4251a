#pragma once

// Which pictures the demo folder's Stills hold and the names they carry. The allocations are
// placed around "today" so that a fresh demo shows every rule at once: a picture for the day,
// one for the month, a user-defined week from tomorrow, a locked next month, a day later in the
// year, pictures without allocation and one that shows itself for a while on a timer.

#include <string>
#include <vector>

#include "platform/base/CalendarDateTime.h"
#include "tools/demo/DemoScenes.h"

struct DemoStill {
    Scene scene;
    std::string fileName;  // bytes, as the still folder holds them
};

std::vector<DemoStill> PlanDemoStills(const CalendarDateTime& today);

// The days that have a day picture of the folder's own: today and the longest night.
std::vector<CalendarDateTime> DaysWithTheirOwnPicture(const CalendarDateTime& today);

// The pictures waiting in "New Stills" for the adder, named as a user's camera files might be.
struct DemoNewStill {
    Scene scene;
    const char* fileName;
};
std::vector<DemoNewStill> PlanNewStills();
