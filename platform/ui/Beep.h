#pragma once

// The warning beep at a limit (year 1900 and 2100). Tests count beeps through the seam.

#include "platform/base/Seam.h"

struct BeepTag;
using BeepSeam = Seam<BeepTag, void()>;

void Beep();

class ScopedBeepCounter {
public:
    ScopedBeepCounter() : seam_([this] { ++count_; }) {}
    int Count() const { return count_; }

private:
    int count_ = 0;
    ScopedSeam<BeepSeam> seam_;
};
