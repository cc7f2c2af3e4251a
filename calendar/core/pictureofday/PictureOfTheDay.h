#pragma once

// The picture of the day: which still and which text of the day go with the displayed date.
// An allocation for the date wins (a day before a user-defined period before a month); without
// one a still is drawn at random, never the same twice in a row; timed pictures interrupt for a
// while at set times. The window asks, shows what it is told and runs the timers; nothing here
// draws.

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "calendar/core/media/NoRepeatDraw.h"
#include "calendar/core/pictureofday/TimedPictures.h"
#include "platform/base/CalendarDateTime.h"

class AllocationList;
class CRuntimeRandom;
class StillCollection;
class TextCollection;

// What happens to the text of the day over the picture.
struct TextOfDayChange {
    enum class Action { Keep, Show, Close };
    Action action = Action::Keep;
    std::string text;  // the text to show (UTF-8)
};

// What the window shows after a change of date or a press of Today.
struct DayChoice {
    std::optional<std::string> still;  // the still's file name; none: the frame keeps its picture
    bool allocated = false;            // the still is the one allocated to the date
    TextOfDayChange text;
};

class PictureOfTheDay {
public:
    // Borrows everything for its lifetime. The allocation list is read at every question, so
    // whoever edits it in place is heard at once.
    PictureOfTheDay(const StillCollection& stills, const AllocationList& allocations,
                    TextCollection& texts, CRuntimeRandom& random, TimerHost& timers);

    // The date shown became `date` (start, navigation, a day of the grid): its still and the
    // text numbered by its day of the year.
    DayChoice ForDate(const CalendarDateTime& date);
    // Today pressed while today is shown: with an allocation the same still and a random text,
    // without one another random still and the text stays.
    DayChoice Again(const CalendarDateTime& date);

    // After a scan of the stills: the timed pictures' table and timers start anew.
    void RestartTimedPictures() { timed_.Restart(stills_); }
    // A picture timer fired while `date` is shown; the still to show now, if any.
    std::optional<std::string> OnPictureTimer(int id, const CalendarDateTime& date);

    // After the stills or the allocations changed (the Options window closed, a scan found
    // other stills): the still the date gets now, its allocation first, else the still shown
    // before while the collection holds it under that name, else a random one.
    std::optional<std::string> StillToRestore(const CalendarDateTime& date);

    // The window could not show this still (no such file, or no picture in it): the random
    // pick passes over it from now on while a still not marked remains.
    void MarkUnreadable(const std::string& name) { unreadable_.insert(name); }
    bool IsUnreadable(const std::string& name) const { return unreadable_.contains(name); }

    // The still shown or asked for last; empty before the first.
    const std::string& CurrentStill() const { return currentStill_; }
    const TimedPictures& Timed() const { return timed_; }

private:
    std::optional<std::string> AllocatedStill(const CalendarDateTime& date) const;
    std::optional<std::string> RandomStill();
    // The indexes of the stills not marked unreadable.
    std::vector<std::size_t> ReadableStills() const;
    // The allocated still, else a random one.
    DayChoice StillFor(const CalendarDateTime& date);
    TextOfDayChange Text(int number);
    std::optional<std::string> Shown(std::optional<std::string> still);
    // As Shown, for the date's own still (not a timed picture): the one a timed picture gives
    // way to when it ends.
    std::optional<std::string> ShownForDate(std::optional<std::string> still);
    std::optional<std::string> AfterTimedPicture(const CalendarDateTime& date);

    const StillCollection& stills_;
    const AllocationList& allocations_;
    TextCollection& texts_;
    CRuntimeRandom& random_;
    TimedPictures timed_;
    NoRepeatDraw randomDraw_;
    std::string currentStill_;
    std::string dateStill_;  // the still of the date shown, whatever timed pictures came since
    std::set<std::string> unreadable_;
};
