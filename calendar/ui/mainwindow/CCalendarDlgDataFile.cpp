// The main window's side of the data file, which the application's CalendarData reads and
// writes: read when the window starts, written when the user minimises the window and when the
// window goes. Problems reading it are told at start; a save that fails is told with its reason,
// and on the way out the user may try it again. A file that is never written, since it could
// not be read, is named again on the way out when the session changed anything, as those
// changes end with the program.

#include <QFile>
#include <optional>

#include "calendar/ui/mainwindow/CCalendarDlg.h"
#include "calendar/ui/mainwindow/CalendarAppServices.h"
#include "platform/ui/MessageBox.h"
#include "resources/ResourceIds.h"
#include "resources/Resources.h"

namespace {

// A path as the file system's bytes give it, for a message.
QString ShownPath(const std::string& path)
{
    return QFile::decodeName(QByteArray::fromStdString(path));
}

}  // namespace

void CCalendarDlg::LoadDataFile()
{
    const DataFileLoad load = data_.Load();
    linkedPicture_.Load(data_.Content().linkedPictureSize, data_.Content().linkedPictureBytes);
    ReportDataFileProblem(load, app_.Folders().dataFile);
}

void CCalendarDlg::ReportDataFileProblem(const DataFileLoad& load, const std::string& path)
{
    QString text;
    switch (load.result) {
    case DataFileLoadResult::DamagedMovedAside:
        text = tr("The data file %1 is damaged: it claims more than it holds, or holds what "
                  "Dovrin never writes. Dovrin shows what it could read and saves that as the "
                  "data file; the damaged file is kept unchanged as %2.")
                   .arg(ShownPath(path), ShownPath(load.keptAs));
        break;
    case DataFileLoadResult::DamagedLeftInPlace:
        text = tr("The data file %1 is damaged and could not be moved aside. Dovrin shows what "
                  "it could read and will not write the file in this session.")
                   .arg(ShownPath(path));
        break;
    case DataFileLoadResult::Unreadable:
        text = tr("The data file %1 cannot be read. Your telephone book, notes and allocations "
                  "are not shown, and Dovrin will not write the file in this session.")
                   .arg(ShownPath(path));
        break;
    default: return;
    }
    ShowMessageBox(this, {text, LoadStringResource(CalendarIds::kAppTitleString),
                          MessageBoxButtons::Ok, MessageBoxIcon::Warning});
}

namespace {

// Why a save failed, in the data file layer's words where it has them.
QString SaveFailureReason(const SaveOutcome& outcome)
{
    if (outcome.reason.empty()) return CCalendarDlg::tr("The file could not be written.");
    return QString::fromStdString(outcome.reason);
}

}  // namespace

std::optional<QString> CCalendarDlg::TrySaveDataFile()
{
    const std::optional<SaveOutcome> outcome = data_.Save();
    if (!outcome || *outcome) return std::nullopt;
    return tr("Dovrin could not save your telephone book, notes and allocations in %1.\n\n%2")
        .arg(ShownPath(app_.Folders().dataFile), SaveFailureReason(*outcome));
}

// The window is on its way to the task bar or the tray: the box has no parent, so the desktop
// does not take it along.
void CCalendarDlg::SaveDataFile()
{
    const std::optional<QString> failure = TrySaveDataFile();
    if (!failure) return;
    ShowMessageBox(nullptr, {*failure + tr("\n\nDovrin tries again when the window is minimised "
                                           "or closed."),
                             LoadStringResource(CalendarIds::kAppTitleString),
                             MessageBoxButtons::Ok, MessageBoxIcon::Warning});
}

// The last save of the run: what it cannot write is lost, so the user may try again (after
// making room, or putting the folder right) before the program ends.
void CCalendarDlg::SaveDataFileBeforeExit()
{
    exitSaveDone_ = true;
    if (!data_.SaveAllowed()) return TellChangesLostUnsaved();
    while (const std::optional<QString> failure = TrySaveDataFile()) {
        const MessageBoxResult answer = ShowMessageBox(
            nullptr, {*failure + tr("\n\nWhat you changed in this session is lost when Dovrin "
                                    "ends without saving."),
                      LoadStringResource(CalendarIds::kAppTitleString),
                      MessageBoxButtons::RetryCancel, MessageBoxIcon::Warning});
        if (answer != MessageBoxResult::Retry) return;
    }
}

void CCalendarDlg::done(int result)
{
    SaveDataFileBeforeExit();
    QDialog::done(result);
}

// The user was told at start that the file stays as it is; what this session changed goes now.
void CCalendarDlg::TellChangesLostUnsaved()
{
    if (!data_.ChangesLostAtExit()) return;
    ShowMessageBox(
        nullptr,
        {tr("Dovrin could not read the data file %1 whole when it started and has not written it "
            "since, so that the file stays as it is.\n\nWhat you changed in this session in "
            "your telephone book, notes and allocations is lost when Dovrin ends.")
             .arg(ShownPath(app_.Folders().dataFile)),
         LoadStringResource(CalendarIds::kAppTitleString), MessageBoxButtons::Ok,
         MessageBoxIcon::Warning});
}
