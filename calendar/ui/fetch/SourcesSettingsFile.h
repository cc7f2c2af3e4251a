#pragma once

// The picture sources' part of the calendar's settings file (dovrin.conf, INI):
//   Sources/order            wikimedia,apod,bing (the first one on takes the day)
//   Sources/<name>/enabled   false until the user turns the source on
//   Sources/<name>/address   the public service unless set (a test's stand-in, a mirror)
//   Sources/apod/key         DEMO_KEY unless set
//   Sources/bing/market      from the locale (de_DE gives de-DE), else en-US
//   Sources/<name>/lastDay   the last day whose fetch came to an end, YYYY-MM-DD
// The calendar and dovrinctl read the same file.

#include <QString>
#include <optional>

#include "calendar/core/sources/SourceSettings.h"
#include "platform/base/CalendarDateTime.h"

class SourcesSettingsFile {
public:
    // An empty name (no home folder) keeps everything for this run only.
    explicit SourcesSettingsFile(QString file);

    // The calendar's settings file of this user: $XDG_CONFIG_HOME/dovrin/dovrin.conf, else
    // ~/.config/dovrin/dovrin.conf; empty without either.
    static QString DefaultFile();

    SourceSettings Read() const;
    // The user's choices of the Picture Sources window: order, check boxes, NASA's key. False
    // when the file could not be written (without a file, nothing is to be written).
    bool WriteChoices(const SourceSettings& settings) const;

    std::optional<CalendarDateTime> LastDay(SourceName source) const;
    // False when the file could not be written.
    bool SetLastDay(SourceName source, const CalendarDateTime& day) const;

    const QString& File() const { return file_; }

private:
    QString file_;
};
