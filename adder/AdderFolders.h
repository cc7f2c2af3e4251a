#pragma once

// The folders of the picture adder, each ending in '/': the ones of ProgramFolders that the
// adder uses, as the widgets take them.

#include <QString>

struct AdderFolders {
    QString program;
    QString stills;     // Media/Stills/: where added pictures go
    QString newStills;  // Media/New Stills/: where the picker starts; Default.jpg lies here
    QString html;       // Media/Html/: the help page

    // The folders of a program folder (a missing final '/' is added).
    static AdderFolders ForProgramFolder(const QString& programFolder);
};
