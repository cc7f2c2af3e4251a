#pragma once

// Pins "now" for the lifetime of the object: a fixed moment, or whatever a function says (a test
// that moves the clock on keeps its own seconds and hands a function that reads them).

#include <cstdint>

#include "platform/base/Clock.h"

class ScopedClockOverride : public ScopedSeam<ClockSeam> {
public:
    using ScopedSeam::ScopedSeam;
    explicit ScopedClockOverride(std::int64_t fixedSeconds);
};
