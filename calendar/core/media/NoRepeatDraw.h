#pragma once

// "At random, never the same twice in a row": the rule of the random picture and of the random
// text of the day, written once.

#include <cstddef>
#include <functional>

#include "platform/base/CRuntimeRandom.h"

class NoRepeatDraw {
public:
    // An index below count (count >= 1), drawn with the generator until it differs from the
    // index drawn last time, while there is more than one to draw from. An index left over from
    // a longer list never matches, so the first draw after a shrink is taken at once.
    std::size_t Draw(std::size_t count, CRuntimeRandom& random);
    // The same, drawing again also while `refused` refuses the index. The caller makes sure
    // that some index other than the last one drawn is not refused.
    std::size_t Draw(std::size_t count, CRuntimeRandom& random,
                     const std::function<bool(std::size_t)>& refused);

    // The next draw may be anything.
    void Forget() { last_ = -1; }

private:
    int last_ = -1;
};
