#pragma once

// The folders of the picture adder, each ending in '/'. The program folder is the folder of the
// executable, or DOVRIN_HOME where that is set; the media folders lie below it, as the
// calendar's do.

#include <QString>

struct AdderFolders {
    QString program;
    QString stills;     // Media/Stills/: where added pictures go
    QString newStills;  // Media/New Stills/: where the picker starts; Default.jpg lies here
    QString html;       // Media/Html/: the help page

    // The folders of a program folder (a missing final '/' is added).
    static AdderFolders ForProgramFolder(QString programFolder);
    // The folders for an executable in `executableFolder`; DOVRIN_HOME, when set and not empty,
    // names the program folder instead.
    static AdderFolders ForExecutableFolder(const QString& executableFolder);
};
