#include "calendar/ui/mainwindow/CalendarSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <utility>

#include "platform/base/UserFolders.h"

namespace {

const QString kEveryDayKey = QStringLiteral("Background/ChangeEveryDay");

}  // namespace

CalendarSettings::CalendarSettings(QString file) : file_(std::move(file))
{
    if (file_.isEmpty()) return;
    const QSettings settings(file_, QSettings::IniFormat);
    changeBackgroundEveryDay_ = settings.value(kEveryDayKey, false).toBool();
}

QString CalendarSettings::DefaultFile()
{
    const std::string folder = UserConfigFolderOfThisRun();
    if (folder.empty()) return {};
    return QFile::decodeName(QByteArray::fromStdString(folder)) + QStringLiteral("dovrin.conf");
}

bool CalendarSettings::SetChangeBackgroundEveryDay(bool on)
{
    changeBackgroundEveryDay_ = on;
    if (file_.isEmpty()) return false;
    QDir().mkpath(QFileInfo(file_).path());
    QSettings settings(file_, QSettings::IniFormat);
    settings.setValue(kEveryDayKey, on);
    settings.sync();
    return settings.status() == QSettings::NoError;
}
