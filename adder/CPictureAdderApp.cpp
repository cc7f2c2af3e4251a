/*
 * Runs the adder's window modally and returns 0 however the user closes it.
 */
#include "adder/CPictureAdderApp.h"

#include <utility>

#include "adder/CPictureAdderDlg.h"

CPictureAdderApp::CPictureAdderApp(AdderFolders folders) : folders_(std::move(folders)) {}

int CPictureAdderApp::InitInstance()
{
    CPictureAdderDlg dialog(folders_);
    dialog.exec();
    return 0;
}
