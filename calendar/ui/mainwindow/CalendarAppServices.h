#pragma once

// What the main window needs from the application object that runs it: the program and media
// folders, the calendar's data (the data file's content, the still and text collections), the
// one random generator of the run, the day icon and the start-minimised request. The
// application object owns all of them; the window only borrows them for its lifetime.

#include <QIcon>

#include "platform/base/ProgramFolder.h"

class CalendarData;
class CRuntimeRandom;

class CalendarAppServices {
public:
    virtual ~CalendarAppServices() = default;

    virtual const ProgramFolders& Folders() const = 0;
    virtual CalendarData& Data() = 0;
    virtual CRuntimeRandom& Random() = 0;

    // The new day icon once the local day of the month has changed since the last one, else a
    // null icon.
    virtual QIcon UpdateDayIcon() = 0;

    // True once when the command line asked for a minimised start; the flag is cleared by
    // reading it, so only the window's first initialisation sees it.
    virtual bool TakeStartMinimised() = 0;
};
