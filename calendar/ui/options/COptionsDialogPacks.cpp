// Image packs in the Options window: button ADD installs one and brings the collection, the
// picture box and the allocations up to date; button DOWNLOAD opens the page that offers them.

#include <QComboBox>
#include <QFile>

#include "calendar/ui/controls/HandControls.h"
#include "calendar/core/media/StillCollection.h"
#include "calendar/ui/options/COptionsDialog.h"
#include "calendar/ui/options/CPictureBox.h"
#include "calendar/ui/options/PackInstallation.h"
#include "platform/ui/Cursors.h"
#include "platform/ui/ShellOpen.h"
#include "resources/Resources.h"

void COptionsDialog::OnAddPack()
{
    const PackFolders folders{packsFolder_, QFile::decodeName(stills_.StillsFolder().c_str())};
    const QString pack = ChoosePackFile(this, folders.packs);
    if (pack.isEmpty()) return;
    // The area the file dialog covered is drawn again before the install begins.
    repaint();
    if (InstallPack(this, pack, folders) != PackInstallOutcome::Installed) return;
    TakeInstalledPictures();
}

// The collection as the pack left the Stills folder: new titles in the box, the allocations the
// new names carry in the list, and the current date's allocation (or the first title) selected.
// The date, the shown month and the mode stay.
void COptionsDialog::TakeInstalledPictures()
{
    stills_.ScanStills();
    emit stillsRescanned();
    FillPictureBox();
    // A title may now belong to another file: the preview is loaded afresh.
    previewedTitle_.clear();
    if (pictureBox_->count() > 0) {
        // A window opened on an empty collection had both disabled.
        pictureBox_->setEnabled(true);
        allocateButton_->setEnabled(true);
        allocations_.MergeStillAllocations(stills_);
        if (!SelectAllocationAt(std::nullopt)) {
            pictureBox_->setCurrentIndex(0);
            selectedTitle_ = pictureBox_->itemText(0).toStdString();
            UpdatePreview();
        }
    }
    DrawAllocations();
    update();
}

void COptionsDialog::OnDownload()
{
    const ScopedWaitCursor wait;
    // What the browser makes of the page (no network, no browser) is not the calendar's to report.
    ShellOpenThen({PackDownloadAddress(), packsFolder_}, this, [](ShellOpenResult) {});
}
