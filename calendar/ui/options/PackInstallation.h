#pragma once

// What button ADD (1024) of the Options window does between the click and the rescan: the file
// dialog, the prefix rule, and the install itself with its messages. A program pack is started
// in the Packs folder and waited for; an archive pack is unpacked into Stills with a progress
// window whose Cancel stops it after the picture in hand. Meanwhile every window keeps painting
// but takes no input (InputBlockingWait), except the progress window.
//
// The Options window's handler of button 1024 calls ChoosePackFile, then InstallPack, and takes
// the new pictures in (rescan, picture box, allocations) only when the outcome is Installed.

#include <QString>

#include "calendar/core/packs/ArchivePackInstaller.h"

class QWidget;

struct PackFolders {
    QString packs;   // Media/Packs: the dialog's starting folder and a program pack's working folder
    QString stills;  // Media/Stills: where an archive pack's pictures go
};

enum class PackInstallOutcome {
    NotAPack,          // the name lacks the prefix: string 57356 was shown
    NotStarted,        // a program pack could not be started: a message named file and reason
    NothingInstalled,  // an archive pack was refused or held no picture to install: said so
    Installed,         // the Stills folder may have changed: rescan
};

// The file-open dialog: title 57355, opening in the Packs folder, offering both forms of pack
// and all files. Empty when the user cancelled.
QString ChoosePackFile(QWidget* window, const QString& packsFolder);

// Installs the pack at packPath. A program pack counts as Installed once it has run, whatever
// its exit status: what it placed in Stills is what the rescan finds. An archive pack ends with
// a summary message when anything was refused, the archive was damaged or the install was
// cancelled. `watch` hears of each member of an archive pack on the installing thread, before
// the install goes on (tests press Cancel from it).
PackInstallOutcome InstallPack(QWidget* window, const QString& packPath,
                               const PackFolders& folders,
                               const ArchivePackProgressCallback& watch = {});
