#include "adder/CPictureAdderApp.h"

#include "adder/CPictureAdderDlg.h"

CPictureAdderApp::CPictureAdderApp(const QString& executableFolder)
    : folders_(AdderFolders::ForExecutableFolder(executableFolder))
{
}

int CPictureAdderApp::InitInstance()
{
    CPictureAdderDlg dialog(folders_);
    dialog.exec();
    return 0;
}
