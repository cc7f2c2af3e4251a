#pragma once

// Lays out a program folder for trying the calendar and the adder: the media folders with
// pictures, texts of the day and help pages. The folders Stills, Text, Html and New Stills are
// emptied of files and written afresh; Packs and Cal are made empty if missing; everything else
// in the program folder (the data file Dovrin.db above all) is left as it is.

#include <QString>

#include "platform/base/CalendarDateTime.h"

struct DemoFolderResult {
    bool ok = false;
    QString error;  // what went wrong, for the user, when not ok
    int stills = 0, texts = 0;
};

DemoFolderResult LayOutDemoFolder(const QString& programFolder, const CalendarDateTime& today);

// Writes the media that an installation brings, in the program folder's layout below `folder`:
// the texts of the day (Media/Text), the two programs' help pages (Media/Html) and the adder's
// Default.jpg (Media/New Stills), those three folders written afresh. No pictures; the same
// bytes on every run.
DemoFolderResult LayOutInstalledMedia(const QString& folder);
