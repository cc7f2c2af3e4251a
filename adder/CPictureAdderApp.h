#pragma once

// Fotavel's application object: it runs the one window modally on the folders it is given;
// the program ends when the window closes. Nothing is saved.

#include "adder/AdderFolders.h"

class CPictureAdderApp {
public:
    explicit CPictureAdderApp(AdderFolders folders);

    const AdderFolders& Folders() const { return folders_; }

    // Shows the window until it closes; the program's exit code.
    int InitInstance();

private:
    AdderFolders folders_;
};
