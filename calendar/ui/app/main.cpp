// The calendar program `dovrin`.

#include <QApplication>

#include "calendar/ui/app/CCalendarApp.h"
#include "platform/ui/ProgramFolderReady.h"

int main(int argc, char* argv[])
{
    const std::optional<ResolvedProgramFolder> programFolder =
        ResolveProgramFolder(ProgramFolderSourcesOfThisRun());
    // Nothing is read from the folder before the window opens; without a folder the run ends
    // below, once a message box can say why.
    CCalendarApp app(ProgramFolders::Below(programFolder ? programFolder->folder : "/"));
    // Before any window system connection: a second copy asks the running one for its window
    // and ends at once, without a trace.
    if (!app.TakeSingleInstanceLock()) {
        const QCoreApplication core(argc, argv);
        app.TellRunningCopy();
        return 0;
    }

    QApplication qtApplication(argc, argv);
    // The title of the message boxes that have no title of their own (the hyperlink's errors).
    QApplication::setApplicationName(QStringLiteral("Dovrin"));
    // Made only once this copy holds the lock: a second copy never fills the folder as well.
    if (!MakeProgramFolderReady(programFolder)) return 1;
    app.InitInstance(QApplication::arguments());
    return app.ExitInstance();
}
