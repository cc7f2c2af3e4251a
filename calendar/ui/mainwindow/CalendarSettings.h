#pragma once

// The calendar's own settings, beside (not in) the data file: $XDG_CONFIG_HOME/dovrin/dovrin.conf
// (else ~/.config/dovrin/dovrin.conf), in QSettings' INI form. It holds only what belongs to
// this user's desktop rather than to the calendar's data: whether the desktop background
// follows the picture of the day.

#include <QString>

class CalendarSettings {
public:
    // Reads the file; an empty name (no home folder) keeps the settings for this run only.
    explicit CalendarSettings(QString file);

    // The file of this user, from XDG_CONFIG_HOME and HOME; empty without either.
    static QString DefaultFile();

    bool ChangeBackgroundEveryDay() const { return changeBackgroundEveryDay_; }
    // Written at once; false when the file could not be written (the setting holds for this
    // run all the same).
    bool SetChangeBackgroundEveryDay(bool on);

    const QString& File() const { return file_; }

private:
    QString file_;
    bool changeBackgroundEveryDay_ = false;
};
