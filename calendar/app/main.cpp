// The calendar program `dovrin`.

#include <QApplication>

#include "calendar/app/CCalendarApp.h"

int main(int argc, char* argv[])
{
    CCalendarApp app(ProgramFolders::Below(CCalendarApp::ProgramFolderOfThisRun()));
    // Before any window system connection: a second copy ends at once, without a trace.
    if (!app.TakeSingleInstanceLock()) return 0;

    QApplication qtApplication(argc, argv);
    app.InitInstance(QApplication::arguments());
    return app.ExitInstance();
}
