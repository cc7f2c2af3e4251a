#include "calendar/ui/app/CCalendarApp.h"

#include <QFile>
#include <clocale>

#include "calendar/core/packs/InstallFolder.h"
#include "calendar/ui/app/CAboutDlg.h"
#include "calendar/ui/app/DisplayChecks.h"
#include "calendar/ui/app/RunningCopyChannel.h"
#include "calendar/ui/mainwindow/CCalendarDlg.h"
#include "platform/base/Clock.h"
#include "platform/ui/WindowSystem.h"
#include "resources/ResourceIds.h"
#include "resources/Resources.h"

namespace {

constexpr const char* kProgramName = "Dovrin";

}  // namespace

CCalendarApp::CCalendarApp(ProgramFolders folders)
    : folders_(std::move(folders)), data_(folders_)
{
}

CCalendarApp::~CCalendarApp() = default;

bool CCalendarApp::TakeSingleInstanceLock()
{
    return TakeSingleInstanceLock(SingleInstanceLock::DefaultFolder());
}

bool CCalendarApp::TakeSingleInstanceLock(const std::string& lockFolder)
{
    lockFolder_ = lockFolder;
    instanceLock_.emplace(kProgramName, lockFolder);
    return instanceLock_->IsHeld();
}

QString CCalendarApp::ChannelPath() const
{
    return RunningCopyChannel::PathIn(QFile::decodeName(QByteArray::fromStdString(lockFolder_)),
                                      QString::fromLatin1(kProgramName));
}

bool CCalendarApp::TellRunningCopy() const
{
    return RunningCopyChannel::AskToShowWindow(ChannelPath(), StartActivationToken());
}

bool CCalendarApp::InitInstance(const QStringList& arguments)
{
    if (!PassDisplayChecks()) return false;
    SetEnglishLocale();
    // The hand cursor of links comes from the desktop's cursor theme (platform/ui/Cursors.h),
    // so there is no cursor file to load here.
    LoadDayIcon();
    ReadCommandLine(arguments);
    // Before the first scan: the hidden files of a pack install that was cut off (killed, or the
    // machine went down) would otherwise stay in Stills for ever. One failed open when there are
    // none; an install that is still running (dovrinctl's) keeps its files.
    RemoveAbandonedInstalls(folders_.stills);
    RunMainWindow();
    return false;
}

int CCalendarApp::ExitInstance()
{
    // The calendar's data and the timer table live as long as this object; only the icon goes
    // now.
    dayIcon_ = QIcon();
    return 0;
}

void CCalendarApp::SetEnglishLocale()
{
    // The title's month names come from the C library; British English where the system has
    // it, else the C locale, whose names are the same English ones.
    if (!std::setlocale(LC_ALL, "en_GB.UTF-8") && !std::setlocale(LC_ALL, "C.UTF-8")) {
        std::setlocale(LC_ALL, "C");
    }
}

int CCalendarApp::DayIconResourceId(int dayOfMonth) { return CalendarIds::DayIconId(dayOfMonth); }

void CCalendarApp::LoadDayIcon()
{
    iconDay_ = LocalNow().Day();
    dayIcon_ = LoadIconResource(DayIconResourceId(iconDay_));
}

QIcon CCalendarApp::UpdateDayIcon()
{
    if (LocalNow().Day() == iconDay_) return {};
    LoadDayIcon();
    return dayIcon_;
}

void CCalendarApp::ReadCommandLine(const QStringList& arguments)
{
    startMinimised_ = arguments.size() == 2 && arguments.at(1) == QLatin1String("-min");
}

bool CCalendarApp::TakeStartMinimised() { return std::exchange(startMinimised_, false); }

void CCalendarApp::RunMainWindow()
{
    // Listening before the window is built: a second start meanwhile is heard once the window
    // runs. Without the lock (tests that start no copy of their own) there is no channel.
    RunningCopyChannel channel;
    const bool listening =
        instanceLock_ && instanceLock_->IsHeld() && channel.Listen(ChannelPath());
    CCalendarDlg mainWindow(*this);
    mainWindow.SetAboutBoxFactory([](QWidget* parent) { return new CAboutDlg(parent); });
    if (listening) {
        QObject::connect(&channel, &RunningCopyChannel::showWindowRequested, &mainWindow,
                         [&mainWindow](const QString& activationToken) {
                             UseActivationToken(activationToken);
                             mainWindow.OnCommand(CalendarIds::kOpenCommand);
                         });
    }
    mainWindow.exec();
}
