// The calendar program `dovrin`.

#include <QApplication>

#include "calendar/app/CCalendarApp.h"

int main(int argc, char* argv[])
{
    CCalendarApp app(ProgramFolders::Below(CCalendarApp::ProgramFolderOfThisRun()));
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
    app.InitInstance(QApplication::arguments());
    return app.ExitInstance();
}
