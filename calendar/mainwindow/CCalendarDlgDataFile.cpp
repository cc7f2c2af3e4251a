// The main window's data file: read into the window at start, written when the user minimises
// the window and when the window goes; problems with it are told once, at start.

#include <QFile>
#include <utility>

#include "calendar/mainwindow/CCalendarDlg.h"
#include "calendar/mainwindow/CalendarAppServices.h"
#include "calendar/options/COptionsDialog.h"
#include "platform/ui/MessageBox.h"
#include "resources/ResourceIds.h"
#include "resources/Resources.h"

void CCalendarDlg::LoadDataFile()
{
    data_.linkedPictureSize = -1;
    data_.linkedPictureBytes.clear();
    const std::string& path = app_.Folders().dataFile;
    const DataFileLoadResult result = ::LoadDataFile(path, data_);
    // The allocation list belongs to the Options window; the data file only carries it.
    options_->Allocations() = std::exchange(data_.allocations, AllocationList());
    linkedPicture_.Load(data_.linkedPictureSize, data_.linkedPictureBytes);
    // A file that is there but could not be read whole stays as it is: saving over it would
    // replace the user's only copy with what little this run has.
    saveAllowed_ = result != DataFileLoadResult::Unreadable &&
                   result != DataFileLoadResult::DamagedLeftInPlace;
    ReportDataFileProblem(result, QFile::decodeName(QByteArray::fromStdString(path)));
}

void CCalendarDlg::ReportDataFileProblem(DataFileLoadResult result, const QString& path)
{
    QString text;
    switch (result) {
    case DataFileLoadResult::DamagedMovedAside:
        text = tr("The data file %1 was damaged. Dovrin kept what it could read and moved the "
                  "damaged file aside, next to it, with the ending \".damaged\".")
                   .arg(path);
        break;
    case DataFileLoadResult::DamagedLeftInPlace:
        text = tr("The data file %1 is damaged and could not be moved aside. Dovrin shows what "
                  "it could read and will not write the file in this session.")
                   .arg(path);
        break;
    case DataFileLoadResult::Unreadable:
        text = tr("The data file %1 cannot be read. Your telephone book, notes and allocations "
                  "are not shown, and Dovrin will not write the file in this session.")
                   .arg(path);
        break;
    default: return;
    }
    ShowMessageBox(this, {text, LoadStringResource(CalendarIds::kAppTitleString),
                          MessageBoxButtons::Ok, MessageBoxIcon::Warning});
}

void CCalendarDlg::SaveDataFile()
{
    if (!saveAllowed_) return;
    std::swap(data_.allocations, options_->Allocations());
    ::SaveDataFile(app_.Folders().dataFile, data_);
    std::swap(data_.allocations, options_->Allocations());
}
