#pragma once

// The still that the desktop background shows for a date: the one allocated to the date; else
// the still the window shows for that date, while it shows that date; else one drawn at random,
// other than the one the desktop showed before while there is another.

#include <optional>
#include <string>

#include "platform/base/CalendarDateTime.h"

class AllocationList;
class CRuntimeRandom;
class StillCollection;

class BackgroundStillChoice {
public:
    // Borrows everything for its lifetime; the allocation list is read at every question.
    BackgroundStillChoice(const StillCollection& stills, const AllocationList& allocations,
                          CRuntimeRandom& random);

    // `shownForDate`: the still the window shows for this date, when it shows it. Nothing when
    // there are no stills. The answer is remembered as the desktop's still.
    std::optional<std::string> ForDate(const CalendarDateTime& date,
                                       const std::optional<std::string>& shownForDate = {});
    // The still allocated to the date, if any.
    std::optional<std::string> Allocated(const CalendarDateTime& date) const;

    // The desktop shows this still now, whoever chose it.
    void Remember(const std::string& still) { previous_ = still; }
    const std::string& Previous() const { return previous_; }

private:
    std::optional<std::string> Drawn();

    const StillCollection& stills_;
    const AllocationList& allocations_;
    CRuntimeRandom& random_;
    std::string previous_;
};
