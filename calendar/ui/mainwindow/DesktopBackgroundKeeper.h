#pragma once

// The picture of the day on the desktop, for the main window: the picture the window shows,
// when the user asks for it, and with "every day" switched on, today's picture at the start,
// after midnight (the window's day timer), and when today's allocation has changed (in the
// Options window, or by stills found on a new scan). Only today's picture: the dates the user
// looks at never change the desktop.
// One hand-over runs at a time; a request meanwhile waits, and a newer one replaces it.

#include <QObject>
#include <optional>
#include <string>

#include "calendar/core/pictureofday/BackgroundStill.h"
#include "calendar/ui/mainwindow/CalendarSettings.h"
#include "platform/base/CalendarDateTime.h"

class CalendarData;
class CRuntimeRandom;
class QWidget;
class StillCollection;
struct DesktopBackgroundResult;

class DesktopBackgroundKeeper : public QObject {
    Q_OBJECT
public:
    // Borrows the calendar's data and the random generator for its lifetime; boxes open over
    // `window`.
    DesktopBackgroundKeeper(const CalendarData& data, CRuntimeRandom& random, QWidget* window);

    bool EveryDay() const { return settings_.ChangeBackgroundEveryDay(); }

    // `today` is the local date at 00:00; `shownToday` the still the window shows while it
    // shows today, else nothing.
    // The window has shown its first date: with "every day" on, today's picture goes up.
    void AtStart(const CalendarDateTime& today, const std::optional<std::string>& shownToday);
    // The check item: kept in the settings; switched on, today's picture goes up now.
    void SetEveryDay(bool on, const CalendarDateTime& today,
                     const std::optional<std::string>& shownToday);
    // The day timer ticked: once the date has moved on, the new day's picture goes up, once.
    void OnClockTick(const CalendarDateTime& today);
    // The allocations may have changed (the Options window has closed, a scan found new
    // stills): a picture now allocated to today replaces the one the desktop got for today.
    void AfterAllocationsChanged(const CalendarDateTime& today);
    // "Set as Desktop Background": this still, whatever the date.
    void SetStill(const std::string& still);

    bool Busy() const { return busy_; }

private:
    struct HandOver {
        std::string still;
        bool tellFailure = false;  // the user asked: a failure is shown in a box
    };
    void SetToday(const CalendarDateTime& today, const std::optional<std::string>& shownToday,
                  bool tellFailure);
    void Request(HandOver handOver);
    void Start(const HandOver& handOver);
    void Finished(const HandOver& handOver, const DesktopBackgroundResult& result);
    void Report(const HandOver& handOver, const DesktopBackgroundResult& result);

    const StillCollection& stills_;
    QWidget* window_;
    CalendarSettings settings_;
    BackgroundStillChoice choice_;
    // The day whose picture went up last under "every day", and that picture.
    std::optional<CalendarDateTime> dailyDay_;
    std::string dailyStill_;
    bool busy_ = false;
    std::optional<HandOver> waiting_;
};
