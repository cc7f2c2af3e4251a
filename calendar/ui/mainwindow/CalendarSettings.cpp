/*
 * Holds the every-day desktop background choice in memory and in an INI file: the constructor
 * reads it once, each change is written straight back, and without a file name only the member
 * counts.
 */
#include "calendar/ui/mainwindow/CalendarSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <utility>

#include "calendar/ui/fetch/SourcesSettingsFile.h"

namespace {

const QString kEveryDayKey = QStringLiteral("Background/ChangeEveryDay");

}  // namespace

CalendarSettings::CalendarSettings(QString file) : file_(std::move(file))
{
    if (file_.isEmpty()) return;
    const QSettings settings(file_, QSettings::IniFormat);
    changeBackgroundEveryDay_ = settings.value(kEveryDayKey, false).toBool();
}

// The picture sources keep their part in the same file.
QString CalendarSettings::DefaultFile() { return SourcesSettingsFile::DefaultFile(); }

bool CalendarSettings::SetChangeBackgroundEveryDay(bool on)
{
    changeBackgroundEveryDay_ = on;
    if (file_.isEmpty()) return false;
    QDir().mkpath(QFileInfo(file_).path());
    QSettings settings(file_, QSettings::IniFormat);
    settings.setValue(kEveryDayKey, on);
    // Writes now instead of at destruction, so that status() below can tell whether the write
    // failed.
    settings.sync();
    return settings.status() == QSettings::NoError;
}
