#include "calendar/core/pictureofday/PictureOfTheDay.h"

#include <utility>

#include "calendar/core/media/StillCollection.h"
#include "calendar/core/media/TextCollection.h"
#include "calendar/core/allocations/AllocationList.h"

namespace {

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

DayChoice PictureOfTheDay::Again(const CalendarDateTime& date)
{
    if (std::optional<std::string> allocated = AllocatedStill(date)) {
        return {ShownForDate(std::move(allocated)), true, Text(kRandomText)};
    }
    return {ShownForDate(RandomStill()), false, {}};
}

std::optional<std::string> PictureOfTheDay::OnPictureTimer(int id, const CalendarDateTime& date)
{
    const TimedPictures::Step step = timed_.OnTimer(id);
    switch (step.kind) {
    case TimedPictures::Step::Kind::ShowTimed: return Shown(step.fileName);
    case TimedPictures::Step::Kind::TimedEnded: return AfterTimedPicture(date);
    case TimedPictures::Step::Kind::None: break;
    }
    return std::nullopt;
}

// The date's allocation (it may have changed meanwhile), else the still the timed picture
// interrupted: the date keeps its random picture.
std::optional<std::string> PictureOfTheDay::AfterTimedPicture(const CalendarDateTime& date)
{
    if (std::optional<std::string> allocated = AllocatedStill(date)) {
        return ShownForDate(std::move(allocated));
    }
    if (dateStill_.empty()) return StillFor(date).still;
    return Shown(dateStill_);
}

std::optional<std::string> PictureOfTheDay::StillToRestore(const CalendarDateTime& date)
{
    if (std::optional<std::string> allocated = AllocatedStill(date)) {
        return ShownForDate(std::move(allocated));
    }
    if (currentStill_.empty()) return std::nullopt;
    if (stills_.FindStillByName(currentStill_)) return currentStill_;
    // The still shown has gone under that name (the Options window cleared the allocation it
    // carried, or another program renamed or removed it): the date gets a random still, as any
    // date without an allocation does.
    currentStill_.clear();
    return ShownForDate(RandomStill());
}

std::optional<std::string> PictureOfTheDay::AllocatedStill(const CalendarDateTime& date) const
{
    std::string name = allocations_.GetPictureForDate(date, stills_);
    if (name.empty()) return std::nullopt;
    return name;
}

std::optional<std::string> PictureOfTheDay::RandomStill()
{
    const std::size_t count = stills_.Count();
    if (count == 0) return std::nullopt;
    // The one still there is stays once it has been shown.
    if (count == 1 && !currentStill_.empty()) return std::nullopt;
    if (unreadable_.empty()) return stills_.At(randomDraw_.Draw(count, random_)).fileName;
    // Stills that failed to load are passed over while others remain; one left is taken.
    const auto readable = ReadableStills();
    if (readable.size() == 1) return stills_.At(readable.front()).fileName;
    if (readable.empty()) return stills_.At(randomDraw_.Draw(count, random_)).fileName;
    const auto refused = [this](std::size_t index) {
        return IsUnreadable(stills_.At(index).fileName);
    };
    return stills_.At(randomDraw_.Draw(count, random_, refused)).fileName;
}

std::vector<std::size_t> PictureOfTheDay::ReadableStills() const
{
    std::vector<std::size_t> readable;
    for (std::size_t index = 0; index < stills_.Count(); ++index) {
        if (!IsUnreadable(stills_.At(index).fileName)) readable.push_back(index);
    }
    return readable;
}

DayChoice PictureOfTheDay::StillFor(const CalendarDateTime& date)
{
    if (std::optional<std::string> allocated = AllocatedStill(date)) {
        return {ShownForDate(std::move(allocated)), true, {}};
    }
    return {ShownForDate(RandomStill()), false, {}};
}

TextOfDayChange PictureOfTheDay::Text(int number)
{
    std::optional<std::string> text = texts_.GetText(number, random_);
    if (!text) return {TextOfDayChange::Action::Close, {}};
    return {TextOfDayChange::Action::Show, std::move(*text)};
}

std::optional<std::string> PictureOfTheDay::Shown(std::optional<std::string> still)
{
    if (still) currentStill_ = *still;
    return still;
}

std::optional<std::string> PictureOfTheDay::ShownForDate(std::optional<std::string> still)
{
    if (still) dateStill_ = *still;
    return Shown(std::move(still));
}
