#pragma once

// The allocation period of the adder's form: which of the locked mark and the two date pickers
// a period enables, and how it sets the dates. Dates are seconds counts; "midnight" and "the
// next day" are local calendar terms, so a daylight-saving change never moves a date by a day.

#include <cstdint>

#include "calendar/core/media/AllocationKind.h"

struct PeriodDates {
    std::int64_t begin = 0;
    std::int64_t end = 0;
};

struct PeriodControls {
    bool locked = false;
    bool begin = false;
    bool end = false;
};

PeriodControls EnabledControlsFor(AllocationKind period);

// The same local time of day one calendar day later.
std::int64_t SameTimeNextDay(std::int64_t seconds);

// The dates (and for " none " the locked mark) that choosing the period gives.
void ApplyPeriodRule(AllocationKind period, PeriodDates& dates, bool& locked);

// A user-defined period ends at least one day after it begins; other periods are left alone.
// True when the end was moved.
bool ApplyEndDateRule(AllocationKind period, PeriodDates& dates);
