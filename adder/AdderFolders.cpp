#include "adder/AdderFolders.h"

#include <QtGlobal>

AdderFolders AdderFolders::ForProgramFolder(QString programFolder)
{
    if (!programFolder.endsWith(QLatin1Char('/'))) programFolder += QLatin1Char('/');
    return AdderFolders{programFolder, programFolder + QStringLiteral("Media/Stills/"),
                        programFolder + QStringLiteral("Media/New Stills/"),
                        programFolder + QStringLiteral("Media/Html/")};
}

AdderFolders AdderFolders::ForExecutableFolder(const QString& executableFolder)
{
    const QString home = qEnvironmentVariable("DOVRIN_HOME");
    return ForProgramFolder(home.isEmpty() ? executableFolder : home);
}
