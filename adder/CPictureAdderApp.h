#pragma once

// Fotavel's application object: it works out the folders and runs the one window modally; the
// program ends when the window closes. Nothing is saved.

#include "adder/AdderFolders.h"

class CPictureAdderApp {
public:
    // The folders for an executable in `executableFolder` (or DOVRIN_HOME).
    explicit CPictureAdderApp(const QString& executableFolder);

    const AdderFolders& Folders() const { return folders_; }

    // Shows the window until it closes; the program's exit code.
    int InitInstance();

private:
    AdderFolders folders_;
};
