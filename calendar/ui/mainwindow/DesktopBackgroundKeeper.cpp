/*
 * Chooses the still for the desktop and hands it over, one at a time. The daily paths (start,
 * switching on, clock tick, changed allocations) meet in SetToday, which records the day in
 * dailyDay_ and the picture in dailyStill_; SetStill bypasses that record and goes straight to
 * Request. Request starts the hand-over or parks it in waiting_, and Finished takes the result,
 * reports a failure and starts what waits. Until AtStart or SetEveryDay has led to a dailyDay_,
 * OnClockTick and AfterAllocationsChanged do nothing.
 */
#include "calendar/ui/mainwindow/DesktopBackgroundKeeper.h"

#include <QFile>
#include <QGuiApplication>
#include <QWidget>
#include <QtDebug>
#include <utility>

#include "calendar/core/datafile/CalendarData.h"
#include "platform/desktop/DesktopBackground.h"
#include "platform/desktop/PortalBackground.h"
#include "platform/ui/MessageBox.h"
#include "resources/ResourceIds.h"
#include "resources/Resources.h"

namespace {

QString CurrentDesktopName()
{
    const QString desktop = qEnvironmentVariable("XDG_CURRENT_DESKTOP");
    return desktop.isEmpty() ? QStringLiteral("unknown") : desktop;
}

// The window a permission dialog of the portal belongs to, while the window is there to see.
QString ParentWindowOf(QWidget* window)
{
    if (window == nullptr || !window->isVisible() || window->isMinimized()) return {};
    return PortalBackground::ParentWindow(QGuiApplication::platformName(), window->winId());
}

QString FailureText(const DesktopBackgroundResult& result)
{
    // A copy problem comes first: its text is shown even when the result is also marked as
    // declined.
    if (!result.copyProblem.isEmpty()) {
        return LoadStringResource(CalendarIds::kBackgroundCopyFailedString)
            .arg(result.copyProblem);
    }
    if (result.declined) {
        return LoadStringResource(CalendarIds::kBackgroundDeclinedString)
            .arg(DescribeFailures(result));
    }
    return LoadStringResource(CalendarIds::kBackgroundFailedString)
        .arg(CurrentDesktopName(), DescribeFailures(result));
}

}  // namespace

DesktopBackgroundKeeper::DesktopBackgroundKeeper(const CalendarData& data,
                                                 CRuntimeRandom& random, QWidget* window)
    : QObject(window),
      stills_(data.Stills()),
      window_(window),
      settings_(CalendarSettings::DefaultFile()),
      choice_(data.Stills(), data.Allocations(), random)
{
}

void DesktopBackgroundKeeper::AtStart(const CalendarDateTime& today,
                                      const std::optional<std::string>& shownToday)
{
    if (EveryDay()) SetToday(today, shownToday, false);
}

void DesktopBackgroundKeeper::SetEveryDay(bool on, const CalendarDateTime& today,
                                          const std::optional<std::string>& shownToday)
{
    if (!settings_.SetChangeBackgroundEveryDay(on)) {
        qWarning("dovrin: the setting could not be written to %s",
                 qUtf8Printable(settings_.File()));
    }
    if (on) {
        SetToday(today, shownToday, true);
    } else {
        // Keeps dailyDay_ empty while the setting is off; a hand-over already running or waiting
        // still goes ahead.
        dailyDay_.reset();
    }
}

void DesktopBackgroundKeeper::OnClockTick(const CalendarDateTime& today)
{
    // With dailyDay_ at 5 March, ticks on 5 March stop here; the first one on 6 March passes, and
    // SetToday stores the new day, which stops the ones after it.
    if (!EveryDay() || !dailyDay_ || *dailyDay_ == today) return;
    // The window stays on the day it shows: the new day's picture is the desktop's own choice.
    SetToday(today, std::nullopt, false);
}

void DesktopBackgroundKeeper::AfterAllocationsChanged(const CalendarDateTime& today)
{
    if (!EveryDay() || dailyDay_ != today) return;
    const std::optional<std::string> allocated = choice_.Allocated(today);
    if (!allocated || *allocated == dailyStill_) return;
    SetToday(today, std::nullopt, false);
}

void DesktopBackgroundKeeper::SetStill(const std::string& still)
{
    // dailyDay_ and dailyStill_ stay untouched, so under "every day" the next daily picture can
    // still replace this one.
    choice_.Remember(still);
    Request({still, true});
}

// The day counts as done whatever comes of it: a desktop that refuses is not asked again
// every five seconds.
void DesktopBackgroundKeeper::SetToday(const CalendarDateTime& today,
                                       const std::optional<std::string>& shownToday,
                                       bool tellFailure)
{
    dailyDay_ = today;
    const std::optional<std::string> still = choice_.ForDate(today, shownToday);
    if (!still) return;
    dailyStill_ = *still;
    Request({*still, tellFailure});
}

void DesktopBackgroundKeeper::Request(HandOver handOver)
{
    // There is one waiting place: with A running, B and then C requested, C overwrites B and only
    // A and C reach the desktop.
    if (busy_) {
        waiting_ = std::move(handOver);
        return;
    }
    Start(handOver);
}

void DesktopBackgroundKeeper::Start(const HandOver& handOver)
{
    // Set before the call, because a result delivered during it would clear the flag in Finished;
    // set afterwards, it would stay true and block later requests.
    busy_ = true;
    const DesktopBackgroundRequest request{
        QFile::decodeName(QByteArray::fromStdString(stills_.StillsFolder() + handOver.still)),
        DefaultBackgroundCopyFolder(), ParentWindowOf(window_)};
    // The callback keeps its own copy of handOver: the reference may point to Request's parameter
    // or to the temporary in Finished, both gone when a result arrives later.
    SetDesktopBackground(request, DesktopEnvironment::OfThisProcess(), this,
                         [this, handOver](const DesktopBackgroundResult& result) {
                             Finished(handOver, result);
                         });
}

void DesktopBackgroundKeeper::Finished(const HandOver& handOver,
                                       const DesktopBackgroundResult& result)
{
    busy_ = false;
    if (!result.set) Report(handOver, result);
    // waiting_ is emptied before Start runs, so a hand-over that finishes inside Start does not
    // find the same request again.
    if (waiting_) Start(*std::exchange(waiting_, std::nullopt));
}

void DesktopBackgroundKeeper::Report(const HandOver& handOver,
                                     const DesktopBackgroundResult& result)
{
    const QString text = FailureText(result);
    if (!handOver.tellFailure) {
        // Nobody asked just now (the start, midnight): no box to come up by itself.
        qWarning("dovrin: %s", qUtf8Printable(text));
        return;
    }
    ShowMessageBox(window_, {text, QGuiApplication::applicationDisplayName(),
                             MessageBoxButtons::Ok, MessageBoxIcon::Warning});
}
