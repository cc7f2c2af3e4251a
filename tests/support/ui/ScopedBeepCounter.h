#pragma once

// Counts the warning beeps instead of sounding them.

#include "platform/ui/Beep.h"

class ScopedBeepCounter {
public:
    ScopedBeepCounter();
    int Count() const { return count_; }

private:
    int count_ = 0;
    ScopedSeam<BeepSeam> seam_;
};
