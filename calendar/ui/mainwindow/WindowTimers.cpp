#include "calendar/ui/mainwindow/WindowTimers.h"

#include <QTimer>
#include <algorithm>
#include <utility>

namespace {

// A timed picture whose name asks for no delay at all would otherwise fire without pause and
// starve the window of events.
constexpr int kShortestTimerMs = 10;

}  // namespace

WindowTimers::WindowTimers(QObject& owner, std::function<void(int id)> fired)
    : owner_(owner), fired_(std::move(fired))
{
}

void WindowTimers::StartTimer(int id, int intervalMs)
{
    QTimer*& timer = timers_[id];
    if (!timer) {
        timer = new QTimer(&owner_);
        timer->setObjectName(QStringLiteral("timer %1").arg(id));
        QObject::connect(timer, &QTimer::timeout, &owner_, [this, id] { fired_(id); });
    }
    timer->start(std::max(intervalMs, kShortestTimerMs));
}

void WindowTimers::StopTimer(int id)
{
    if (const auto found = timers_.find(id); found != timers_.end()) found->second->stop();
}

bool WindowTimers::IsRunning(int id) const
{
    const auto found = timers_.find(id);
    return found != timers_.end() && found->second->isActive();
}

int WindowTimers::Interval(int id) const
{
    const auto found = timers_.find(id);
    return found == timers_.end() ? -1 : found->second->interval();
}
