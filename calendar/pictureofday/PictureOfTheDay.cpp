/*
 * Chooses the still and the text for a date. A still allocated to the date goes before a random
 * one, and whichever is picked passes through Shown, which records it in currentStill_.
 * RandomStill and StillToRestore depend on that record, so a still must not be handed out for
 * display without it.
 */
#include "calendar/pictureofday/PictureOfTheDay.h"

#include <utility>

#include "calendar/media/StillCollection.h"
#include "calendar/media/TextCollection.h"
#include "calendar/options/AllocationList.h"

namespace {

// Stands in for the day number in GetText; a day of the year is never negative.
constexpr int kRandomText = -1;

}  // namespace

PictureOfTheDay::PictureOfTheDay(const StillCollection& stills, const AllocationList& allocations,
                                 TextCollection& texts, CRuntimeRandom& random,
                                 TimerHost& timers)
    : stills_(stills), allocations_(allocations), texts_(texts), random_(random), timed_(timers)
{
}

DayChoice PictureOfTheDay::ForDate(const CalendarDateTime& date)
{
    DayChoice choice = StillFor(date);
    choice.text = Text(date.DayOfYear());
    return choice;
}

// An allocated still stays the same for the date, so a new text is drawn with it; otherwise
// another random still is drawn and no text is fetched.
DayChoice PictureOfTheDay::Again(const CalendarDateTime& date)
{
    if (std::optional<std::string> allocated = AllocatedStill(date)) {
        return {Shown(std::move(allocated)), true, Text(kRandomText)};
    }
    return {Shown(RandomStill()), false, {}};
}

std::optional<std::string> PictureOfTheDay::OnPictureTimer(int id, const CalendarDateTime& date)
{
    const TimedPictures::Step step = timed_.OnTimer(id);
    switch (step.kind) {
    case TimedPictures::Step::Kind::ShowTimed: return Shown(step.fileName);
    // StillFor has already recorded its choice through Shown. Without an allocation it draws
    // afresh, so the still from before the timed one need not return.
    case TimedPictures::Step::Kind::TimedEnded: return StillFor(date).still;
    case TimedPictures::Step::Kind::None: break;
    }
    return std::nullopt;
}

// Draws nothing, so a random still survives repeated calls. Nothing comes back only when no still
// is allocated and none has been shown yet.
std::optional<std::string> PictureOfTheDay::StillToRestore(const CalendarDateTime& date)
{
    if (std::optional<std::string> allocated = AllocatedStill(date)) {
        return Shown(std::move(allocated));
    }
    if (currentStill_.empty()) return std::nullopt;
    return currentStill_;
}

std::optional<std::string> PictureOfTheDay::AllocatedStill(const CalendarDateTime& date) const
{
    std::string name = allocations_.GetPictureForDate(date, stills_);
    // An allocation whose title no picture carries also gives "", and the day then falls back to a
    // random still.
    if (name.empty()) return std::nullopt;
    return name;
}

std::optional<std::string> PictureOfTheDay::RandomStill()
{
    const std::size_t count = stills_.Count();
    if (count == 0) return std::nullopt;
    // The one still there is stays once it has been shown.
    if (count == 1 && !currentStill_.empty()) return std::nullopt;
    // The draw must stay below count, as At throws for an index past the end.
    return stills_.At(randomDraw_.Draw(count, random_)).fileName;
}

DayChoice PictureOfTheDay::StillFor(const CalendarDateTime& date)
{
    if (std::optional<std::string> allocated = AllocatedStill(date)) {
        return {Shown(std::move(allocated)), true, {}};
    }
    return {Shown(RandomStill()), false, {}};
}

TextOfDayChange PictureOfTheDay::Text(int number)
{
    std::optional<std::string> text = texts_.GetText(number, random_);
    if (!text) return {TextOfDayChange::Action::Close, {}};
    return {TextOfDayChange::Action::Show, std::move(*text)};
}

std::optional<std::string> PictureOfTheDay::Shown(std::optional<std::string> still)
{
    // No still means no change, so the last one shown remains recorded.
    if (still) currentStill_ = *still;
    return still;
}

void ReadDayMedia(TextCollection& texts, StillCollection& stills, AllocationList& allocations)
{
    texts.LoadTexts();
    // The scan must come before the merge, which reads the allocations out of the scanned records.
    stills.ScanStills();
    allocations.MergeStillAllocations(stills);
}
