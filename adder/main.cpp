/*
 * Starts the picture adder. The program folder is resolved and made ready before the adder is
 * built, because its folders derive from that path; otherwise the process returns 1.
 */
#include <QApplication>
#include <QFile>

#include "adder/CPictureAdderApp.h"
#include "platform/ui/ProgramFolderReady.h"

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Fotavel"));
    const std::optional<ResolvedProgramFolder> programFolder =
        ResolveProgramFolder(ProgramFolderSourcesOfThisRun());
    if (!MakeProgramFolderReady(programFolder)) return 1;
    CPictureAdderApp adder(AdderFolders::ForProgramFolder(
        QFile::decodeName(QByteArray::fromStdString(programFolder->folder))));
    return adder.InitInstance();
}
