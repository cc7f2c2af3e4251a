#pragma once

// The timed pictures: stills whose names carry a timer section interrupt the picture of the day
// for their display time, after their first delay. One timer per timed picture, ids 1 and up in
// the order of their first delays (id 0 is the window's day timer). The window runs the timers
// (TimerHost); this table decides what each firing means.

#include <optional>
#include <string>
#include <vector>

class StillCollection;

// Runs timers by id for the table. A started timer repeats until it is stopped or restarted.
class TimerHost {
public:
    virtual ~TimerHost() = default;
    virtual void StartTimer(int id, int intervalMs) = 0;  // (re)starts, repeating
    virtual void StopTimer(int id) = 0;
};

struct TimedPicture {
    int firstDelayMs = 0;
    int displayTimeMs = 0;
    std::string fileName;
    bool showing = false;  // false while waiting for the first delay
};

class TimedPictures {
public:
    explicit TimedPictures(TimerHost& host) : host_(host) {}

    // The table anew from the stills' timer sections, by first delay (equal delays in the
    // stills' order): the old timers are stopped, then the new ones started with their first
    // delays.
    void Restart(const StillCollection& stills);

    // What a firing of timer `id` means for the picture.
    struct Step {
        enum class Kind {
            None,        // not a timer of the table
            ShowTimed,   // the first delay is over: show `fileName`
            TimedEnded,  // the display time is over: the date's picture returns
        };
        Kind kind = Kind::None;
        std::string fileName;
    };
    // A waiting picture starts showing and its timer runs for the display time; a showing one
    // stops, and when it is the last of the table every timer starts its first delay again.
    Step OnTimer(int id);

    int Count() const { return static_cast<int>(table_.size()); }
    // The entry of timer id 1..Count(), else nullptr.
    const TimedPicture* Entry(int id) const;

private:
    TimerHost& host_;
    std::vector<TimedPicture> table_;
};
