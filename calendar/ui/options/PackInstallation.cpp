/*
 * Takes a chosen pack file from the check of its name to pictures in the Stills folder, by one of
 * two routes. InstallPack sends an archive to be unpacked by an installing thread while a progress
 * window shows how far it is, and starts any other form as a program and waits for it. That thread
 * and the window meet only in atomics: counts travel one way, the cancel flag the other. Both
 * routes end in an outcome that tells the caller whether a rescan is due.
 */
#include "calendar/ui/options/PackInstallation.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <atomic>

#include "calendar/core/packs/PackFile.h"
#include "calendar/core/packs/PackSummaryText.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/InputBlockingWait.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ProcessWait.h"
#include "resources/ResourceIds.h"
#include "resources/Resources.h"

namespace {

// The window polls the counts at this pace, ten times a second, however fast the members go by.
constexpr int kProgressIntervalMs = 100;

QString Caption() { return LoadStringResource(CalendarIds::kAppTitleString); }

void ShowProblem(QWidget* window, const QString& text)
{
    ShowMessageBox(window, {text, Caption(), MessageBoxButtons::Ok, MessageBoxIcon::Warning});
}

// The pack functions take names as bytes in the file system's encoding, so paths and bare file
// names pass through here first.
std::string FileSystemBytes(const QString& path) { return QFile::encodeName(path).toStdString(); }

// Why the file cannot run, told before trying, in the user's words; empty when it may.
QString WhyNotRunnable(const QString& path)
{
    const QFileInfo file(path);
    if (!file.exists()) return QStringLiteral("The file does not exist.");
    // Asked before the permission: folders usually carry the execute bit and would pass the next
    // test.
    if (file.isDir()) return QStringLiteral("It is a folder.");
    if (!file.isExecutable())
        return QStringLiteral("The file is not marked as a program that may be run "
                              "(it lacks the permission to execute).");
    return {};
}

// The reason comes from the check beforehand or, when that finds nothing, from the failed start
// itself; both end in the one message below.
PackInstallOutcome RunProgramPack(QWidget* window, const QString& path, const PackFolders& folders)
{
    QString why = WhyNotRunnable(path);
    if (why.isEmpty()) {
        const ProcessRunResult run = RunProcessAndWait({path, folders.packs});
        if (run.started) return PackInstallOutcome::Installed;
        why = run.error;
    }
    // Both values go in with a single arg call, so a "%2" within the path is not taken for the
    // place of the reason.
    ShowProblem(window, QStringLiteral("The image pack \"%1\" could not be started.\n\n%2")
                            .arg(QDir::toNativeSeparators(path), why));
    return PackInstallOutcome::NotStarted;
}

// The progress window: counts the members done, refreshed from counts that the installing
// thread leaves behind, and a Cancel that stops the install after the picture in hand. The
// window stays up until the install has ended, whether by its Cancel, Escape or its close button.
class ProgressDialog : public QProgressDialog {
public:
    using QProgressDialog::QProgressDialog;

protected:
    void reject() override { emit canceled(); }
    void closeEvent(QCloseEvent* event) override
    {
        event->ignore();
        emit canceled();
    }
};

// Lives on the window's thread for the length of one install. The two functions it hands out
// capture this object, so it must outlast the install that calls them.
class ArchiveProgress {
public:
    ArchiveProgress(QWidget* window, const QString& packName) : dialog_(window), packName_(packName)
    {
        dialog_.setWindowTitle(Caption());
        dialog_.setCancelButtonText(QStringLiteral("Cancel"));
        dialog_.setWindowModality(Qt::WindowModal);
        dialog_.setMinimumDuration(0);
        // A full bar is not yet the end of the install; with these two on, reaching the maximum
        // would reset and hide the window.
        dialog_.setAutoClose(false);
        dialog_.setAutoReset(false);
        dialog_.setMinimumWidth(360);
        // The dialog's own answer to Cancel resets and hides it; here the install decides when
        // the window goes.
        QObject::disconnect(&dialog_, &QProgressDialog::canceled, &dialog_,
                            &QProgressDialog::cancel);
        QObject::connect(&dialog_, &QProgressDialog::canceled, &dialog_, [this] { Cancel(); });
        // Filled in before it is shown, so the window first appears with its text and an empty
        // bar.
        Refresh();
        dialog_.show();
        QObject::connect(&timer_, &QTimer::timeout, &dialog_, [this] { Refresh(); });
        timer_.start(kProgressIntervalMs);
    }

    QWidget* Window() { return &dialog_; }

    // Runs on the installing thread, so it stores numbers and touches no widget. Relaxed order is
    // enough because no count guards other data: a refresh may mix two reports, and a later one
    // puts it right.
    ArchivePackProgressCallback Callback(const ArchivePackProgressCallback& watch)
    {
        return [this, watch](const ArchivePackProgress& progress) {
            done_.store(progress.membersDone, std::memory_order_relaxed);
            total_.store(progress.membersTotal, std::memory_order_relaxed);
            bytesRead_.store(progress.bytesRead, std::memory_order_relaxed);
            bytesTotal_.store(progress.bytesTotal, std::memory_order_relaxed);
            if (watch) watch(progress);
        };
    }

    ArchivePackCancelCheck CancelCheck()
    {
        return [this] { return cancelled_.load(std::memory_order_relaxed); };
    }

private:
    void Cancel()
    {
        // The flag is never cleared, so a second Escape or close changes nothing. The install sees
        // it at its next check, and until then the window stays with its button disabled.
        cancelled_.store(true, std::memory_order_relaxed);
        if (QAbstractButton* button = dialog_.findChild<QPushButton*>()) button->setEnabled(false);
        Refresh();
    }

    // Counted packs show "n of N" pictures; a pack sized without counting (.tar.xz) shows the
    // pictures so far and how much of the file has been read.
    void Refresh()
    {
        const std::uint64_t done = done_.load(std::memory_order_relaxed);
        const std::uint64_t total = total_.load(std::memory_order_relaxed);
        const std::uint64_t bytesRead = bytesRead_.load(std::memory_order_relaxed);
        const std::uint64_t bytesTotal = bytesTotal_.load(std::memory_order_relaxed);
        if (cancelled_.load(std::memory_order_relaxed)) {
            dialog_.setLabelText(
                QStringLiteral("Cancelling the install of %1 after the picture in hand...")
                    .arg(packName_));
        } else if (total > 0) {
            dialog_.setLabelText(QStringLiteral("Installing the pictures of %1: %2 of %3")
                                     .arg(packName_)
                                     .arg(done)
                                     .arg(total));
        } else {
            dialog_.setLabelText(
                QStringLiteral("Installing the pictures of %1: %2 so far").arg(packName_).arg(done));
        }
        if (total > 0) {
            SetBar(done, total);
        } else {
            SetBar(bytesRead, bytesTotal);
        }
    }

    // Scales to 1000 steps because byte counts may not fit the bar's int: 3,000,000 of 12,000,000
    // bytes gives 250. Multiplying first keeps the fraction, min holds an overshoot at 1000, and a
    // total of zero leaves the bar empty.
    void SetBar(std::uint64_t done, std::uint64_t total)
    {
        constexpr int kSteps = 1000;
        dialog_.setMaximum(kSteps);
        dialog_.setValue(total == 0 ? 0 : static_cast<int>(std::min(done, total) * kSteps / total));
    }

    // Declared before the timer, so it is destroyed after it and no tick can reach a dead dialog.
    ProgressDialog dialog_;
    QTimer timer_;
    QString packName_;
    std::atomic<std::uint64_t> done_{0}, total_{0}, bytesRead_{0}, bytesTotal_{0};
    std::atomic<bool> cancelled_{false};
};

PackInstallOutcome InstallArchive(QWidget* window, const QString& path, const PackFolders& folders,
                                  const ArchivePackProgressCallback& watch)
{
    const QString packName = QFileInfo(path).fileName();
    ArchivePackSummary summary;
    {
        // The inner scope takes the progress window down before any message box opens.
        ArchiveProgress progress(window, packName);
        RunWhileWindowsPaint(
            [&] {
                summary = InstallArchivePack(FileSystemBytes(path), FileSystemBytes(folders.stills),
                                             progress.Callback(watch), {}, progress.CancelCheck());
            },
            progress.Window());
    }
    const QString text =
        QString::fromStdString(ArchivePackSummaryText(FileSystemBytes(packName), summary));
    if (AllPicturesThereAlready(summary)) {
        ShowMessageBox(window, {text, Caption(), MessageBoxButtons::Ok, MessageBoxIcon::Information});
    } else if (summary.refusal != PackRefusal::None || !summary.complete ||
               summary.refusedCount > 0) {
        ShowProblem(window, text);
    }
    // Decided by the count alone, whatever was reported above: 5 pictures installed and 1 refused
    // gives a warning and still Installed, so the 5 are taken in.
    return summary.installedCount > 0 ? PackInstallOutcome::Installed
                                      : PackInstallOutcome::NothingInstalled;
}

}  // namespace

QString ChoosePackFile(QWidget* window, const QString& packsFolder)
{
    // The filters only narrow the list; "All files" lets any name through, so InstallPack tests
    // the prefix itself.
    const QString filter = QStringLiteral(
        "Dovrin image packs (Dovrin*);;"
        "Picture archives (*.tar.gz *.tgz *.tar.xz *.zip);;"
        "Self-extracting image files (*.run *.sh *.bin);;"
        "All files (*)");
    return GetOpenFileName(
        window, {LoadStringResource(CalendarIds::kPackDialogTitleString), packsFolder, filter});
}

PackInstallOutcome InstallPack(QWidget* window, const QString& packPath, const PackFolders& folders,
                               const ArchivePackProgressCallback& watch)
{
    // Made absolute first, since a program pack starts in the Packs folder, where a relative path
    // could mean another file.
    const QString path = QFileInfo(packPath).absoluteFilePath();
    if (!HasPackPrefix(FileSystemBytes(QFileInfo(path).fileName()))) {
        ShowMessageBox(window, {LoadStringResource(CalendarIds::kNotAPackString), Caption(),
                                MessageBoxButtons::Ok, MessageBoxIcon::Information});
        return PackInstallOutcome::NotAPack;
    }
    if (PackFormOf(FileSystemBytes(path)) == PackForm::Archive)
        return InstallArchive(window, path, folders, watch);
    return RunProgramPack(window, path, folders);
}
