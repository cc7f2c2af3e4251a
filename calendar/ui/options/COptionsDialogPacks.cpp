// Image packs in the Options window: button ADD installs one and brings the collection, the
// picture box and the allocations up to date; button DOWNLOAD opens the page that offers them.

#include <QFile>

#include "calendar/ui/options/COptionsDialog.h"
#include "calendar/ui/options/CPictureBox.h"
#include "calendar/ui/options/PackInstallation.h"
#include "platform/ui/Cursors.h"
#include "platform/ui/ShellOpen.h"
#include "resources/Resources.h"

void COptionsDialog::OnAddPack()
{
    const PackFolders folders{packsFolder_,
                              QFile::decodeName(data_.Stills().StillsFolder().c_str())};
    const QString pack = ChoosePackFile(this, folders.packs);
    if (pack.isEmpty()) return;
    // The area the file dialog covered is drawn again before the install begins.
    repaint();
    if (InstallPack(this, pack, folders) != PackInstallOutcome::Installed) return;
    // The collection as the pack left the Stills folder, with the allocations the new names
    // carry.
    ChangeData([this] { data_.RescanStills(); });
    ShowCollectionAsItIs();
}

void COptionsDialog::OnDownload()
{
    const ScopedWaitCursor wait;
    // What the browser makes of the page (no network, no browser) is not the calendar's to report.
    ShellOpenThen({PackDownloadAddress(), packsFolder_}, this, [](ShellOpenResult) {});
}
