#include "calendar/core/media/NoRepeatDraw.h"

std::size_t NoRepeatDraw::Draw(std::size_t count, CRuntimeRandom& random)
{
    return Draw(count, random, {});
}

std::size_t NoRepeatDraw::Draw(std::size_t count, CRuntimeRandom& random,
                               const std::function<bool(std::size_t)>& refused)
{
    const int n = static_cast<int>(count);
    const auto mayNotTake = [&](int index) {
        return index == last_ || (refused && refused(static_cast<std::size_t>(index)));
    };
    int index = random.Next() % n;
    // With one to draw from there is nothing else: the loop would never end.
    while (n > 1 && mayNotTake(index)) index = random.Next() % n;
    last_ = index;
    return static_cast<std::size_t>(index);
}
