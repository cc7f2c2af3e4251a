#pragma once

// The window timers of the main window, by id: 0 keeps the day icon current, 1 and up are the
// timed pictures (calendar/core/pictureofday/TimedPictures.h). Each id is one repeating QTimer owned
// by the window and named "timer <id>"; a firing calls back with its id.

#include <QObject>
#include <functional>
#include <map>

#include "calendar/core/pictureofday/TimedPictures.h"

class QTimer;

class WindowTimers final : public TimerHost {
public:
    WindowTimers(QObject& owner, std::function<void(int id)> fired);

    void StartTimer(int id, int intervalMs) override;
    void StopTimer(int id) override;

    bool IsRunning(int id) const;
    int Interval(int id) const;  // -1 when the timer was never started

private:
    QObject& owner_;
    std::function<void(int)> fired_;
    std::map<int, QTimer*> timers_;  // owned by owner_
};
