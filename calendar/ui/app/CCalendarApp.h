#pragma once

// The calendar's application object: one running copy, the screen checks, the locale, the
// program and media folders, the day icon and the command line, then one modal run of the main
// window. It owns the calendar's data (the data file's content, the still and text collections)
// and the random generator for the whole run.

#include <QIcon>
#include <QStringList>
#include <memory>
#include <optional>

#include "calendar/ui/mainwindow/CalendarAppServices.h"
#include "calendar/core/datafile/CalendarData.h"
#include "platform/base/CRuntimeRandom.h"
#include "platform/base/SingleInstanceLock.h"

class CCalendarApp final : public CalendarAppServices {
public:
    explicit CCalendarApp(ProgramFolders folders);
    ~CCalendarApp() override;
    CCalendarApp(const CCalendarApp&) = delete;
    CCalendarApp& operator=(const CCalendarApp&) = delete;

    // Needs no display, so the caller asks before it creates the Qt application. False when
    // another copy holds the lock: that start then only asks the running copy for its window
    // (TellRunningCopy) and ends at once, silently.
    bool TakeSingleInstanceLock();
    // The same with the lock file in the given folder (tests).
    bool TakeSingleInstanceLock(const std::string& lockFolder);
    // A second start: the copy that holds the lock brings its window forward, shown if it was
    // hidden. A Qt core application must exist; no display is needed. False when no copy
    // listens.
    bool TellRunningCopy() const;

    // Everything after the single-instance test, up to the end of the main window's modal run.
    // The Qt application must exist. Returns false, as the run is over either way.
    bool InitInstance(const QStringList& arguments);
    // Releases what the run left behind; the process exit code.
    int ExitInstance();

    // The start-up steps that do not open the window, each usable on its own (tests).
    static void SetEnglishLocale();
    void LoadDayIcon();
    void ReadCommandLine(const QStringList& arguments);

    int IconDay() const { return iconDay_; }
    const QIcon& DayIcon() const { return dayIcon_; }
    bool StartMinimisedRequested() const { return startMinimised_; }

    const ProgramFolders& Folders() const override { return folders_; }
    CalendarData& Data() override { return data_; }
    CRuntimeRandom& Random() override { return random_; }
    QIcon UpdateDayIcon() override;
    bool TakeStartMinimised() override;

    static int DayIconResourceId(int dayOfMonth);

private:
    void RunMainWindow();

    QString ChannelPath() const;

    std::optional<SingleInstanceLock> instanceLock_;
    std::string lockFolder_;
    ProgramFolders folders_;
    CalendarData data_;
    CRuntimeRandom random_;
    int iconDay_ = 0;
    QIcon dayIcon_;
    bool startMinimised_ = false;
};
