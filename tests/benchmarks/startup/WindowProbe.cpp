// The calendar's main window in a process of its own, for what the start-up benchmark measures
// after the first paint. DOVRIN_HOME names the program folder; the platform is offscreen.
//
//   startup_window_probe options     the first opening of the Options window: the Options
//                                    button clicked until the window's first frame is drawn
//   startup_window_probe sidepanel   the first opening of the side panel: the Notes button
//                                    clicked until the widened window is drawn
//   startup_window_probe tray DAYS   the window hidden behind its tray icon for DAYS days, the
//                                    clock stepped an hour at a time through its seam with the
//                                    window's timers fired at each step (the day timer for the
//                                    midnight roll-over, the timed pictures); the resident
//                                    memory and the heap in use after each day
//
// Each prints lines "name value" on standard output for the benchmark to read.

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <malloc.h>
#include <string>

#include "calendar/ui/app/CCalendarApp.h"
#include "calendar/ui/mainwindow/CCalendarDlg.h"
#include "platform/base/ProgramFolder.h"
#include "platform/base/SecondsTime.h"
#include "platform/ui/DisplayMetrics.h"
#include "resources/ResourceIds.h"
#include "tests/benchmarks/support/BenchmarkTiming.h"
#include "tests/support/core/ScopedClockOverride.h"

namespace {

// A quiet day away from month ends and daylight-saving changes, at noon.
constexpr int kYear = 2026, kMonth = 5, kDay = 12;
constexpr std::int64_t kHour = 3600;

double ResidentMiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    }
    return 0;
}

// The bytes the program holds allocated on its heap, whatever the allocator keeps besides.
double HeapInUseMiB()
{
    const struct mallinfo2 heap = mallinfo2();
    return static_cast<double>(heap.uordblks + heap.hblkhd) / (1024.0 * 1024.0);
}

QAbstractButton* Button(const QWidget& window, int id)
{
    return window.findChild<QAbstractButton*>(QString::number(id));
}

// Every running window timer with an id in [first, last] runs out now, as its interval would;
// how many did.
int FireTimers(const QWidget& window, int first, int last)
{
    int fired = 0;
    for (QTimer* timer : window.findChildren<QTimer*>()) {
        const QString name = timer->objectName();
        if (!name.startsWith(QLatin1String("timer ")) || !timer->isActive()) continue;
        const int id = name.mid(6).toInt();
        if (id < first || id > last) continue;
        QTimerEvent event(timer->timerId());
        QCoreApplication::sendEvent(timer, &event);
        ++fired;
    }
    return fired;
}

int TimeFirstOpening(CCalendarDlg& window, int buttonId, bool grabOptions)
{
    QAbstractButton* button = Button(window, buttonId);
    if (!button) return 1;
    const double ms = Milliseconds([&] {
        button->click();
        QWidget* shown = &window;
        if (grabOptions) {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                if (top != &window && top->isVisible()) shown = top;
            }
        }
        shown->grab();
    });
    std::printf("first-open-ms %.3f\n", ms);
    return 0;
}

int LiveInTray(CCalendarDlg& window, std::int64_t& now, int days)
{
    window.windowHandle()->setWindowStates(Qt::WindowMinimized);
    QCoreApplication::processEvents();
    if (window.isVisible()) {
        std::fprintf(stderr, "startup_window_probe: the window did not hide behind its icon\n");
        return 1;
    }
    int pictureTimersFired = 0;
    for (int day = 1; day <= days; ++day) {
        for (int hour = 0; hour < 24; ++hour) {
            now += kHour;
            FireTimers(window, CalendarIds::kDayTimer, CalendarIds::kDayTimer);
            pictureTimersFired += FireTimers(window, CalendarIds::kDayTimer + 1, 1000);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
        std::printf("day %d resident-mib %.2f\n", day, ResidentMiB());
        std::printf("day %d heap-mib %.3f\n", day, HeapInUseMiB());
    }
    std::printf("picture-timers-fired %d\n", pictureTimersFired);
    return 0;
}

}  // namespace

int main(int argc, char* argv[])
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const std::string mode = argc > 1 ? argv[1] : "";
    const char* home = std::getenv("DOVRIN_HOME");
    if (!home || (mode != "options" && mode != "sidepanel" && mode != "tray")) {
        std::fprintf(stderr, "usage: DOVRIN_HOME=folder startup_window_probe "
                             "options|sidepanel|tray [days]\n");
        return 2;
    }
    std::int64_t now = *SecondsFromLocal(kYear, kMonth, kDay, 12);
    const ScopedClockOverride clock([&now] { return WallTime{std::chrono::seconds{now}}; });
    const ScopedSeam<TrayAvailableSeam> tray([] { return true; });

    QApplication application(argc, argv);
    CCalendarApp::SetEnglishLocale();
    CCalendarApp app(ProgramFolders::Below(home));
    app.LoadDayIcon();
    app.ReadCommandLine({QStringLiteral("dovrin")});
    CCalendarDlg window(app);
    window.show();
    window.grab();
    QCoreApplication::processEvents();

    if (mode == "options") return TimeFirstOpening(window, CalendarIds::kOptionsButton, true);
    if (mode == "sidepanel") return TimeFirstOpening(window, CalendarIds::kNotesButton, false);
    return LiveInTray(window, now, argc > 2 ? std::max(1, std::atoi(argv[2])) : 30);
}
