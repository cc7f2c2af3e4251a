#include "calendar/media/NoRepeatDraw.h"

std::size_t NoRepeatDraw::Draw(std::size_t count, CRuntimeRandom& random)
{
    const int n = static_cast<int>(count);
    int index = random.Next() % n;
    // With one to draw from there is nothing else: the loop would never end.
    while (n > 1 && index == last_) index = random.Next() % n;
    last_ = index;
    return static_cast<std::size_t>(index);
}
