/*
 * Picks a date's background still by falling through three sources: the allocation list, the still
 * passed in by the caller, then a random draw. Whatever is picked goes into previous_, which the
 * next draw avoids, so ForDate changes state while Allocated only looks up.
 */
#include "calendar/core/pictureofday/BackgroundStill.h"

#include "calendar/core/allocations/AllocationList.h"
#include "calendar/core/media/StillCollection.h"
#include "platform/base/CRuntimeRandom.h"

BackgroundStillChoice::BackgroundStillChoice(const StillCollection& stills,
                                             const AllocationList& allocations,
                                             CRuntimeRandom& random)
    : stills_(stills), allocations_(allocations), random_(random)
{
}

std::optional<std::string> BackgroundStillChoice::ForDate(
    const CalendarDateTime& date, const std::optional<std::string>& shownForDate)
{
    std::optional<std::string> still = Allocated(date);
    if (!still) still = shownForDate ? shownForDate : Drawn();
    // With no still to give, previous_ keeps its old value, so a later draw still avoids it.
    if (still) previous_ = *still;
    return still;
}

std::optional<std::string> BackgroundStillChoice::Allocated(const CalendarDateTime& date) const
{
    std::string name = allocations_.GetPictureForDate(date, stills_);
    if (name.empty()) return std::nullopt;
    return name;
}

std::optional<std::string> BackgroundStillChoice::Drawn()
{
    const int count = static_cast<int>(stills_.Count());
    // Returning here also keeps the modulo below from dividing by zero.
    if (count == 0) return std::nullopt;
    const auto nameAt = [this](int index) -> const std::string& {
        return stills_.At(static_cast<std::size_t>(index)).fileName;
    };
    // Names in a folder differ, so with two or more another is always there.
    int index = random_.Next() % count;
    while (count > 1 && nameAt(index) == previous_) index = random_.Next() % count;
    return nameAt(index);
}
