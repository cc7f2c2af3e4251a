#include "calendar/ui/options/PackInstallation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProgressDialog>
#include <QTimer>
#include <algorithm>
#include <atomic>

#include "calendar/core/media/StillName.h"
#include "calendar/core/packs/ArchivePackInstaller.h"
#include "calendar/core/packs/PackFile.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/InputBlockingWait.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ProcessWait.h"
#include "resources/ResourceIds.h"
#include "resources/Resources.h"

namespace {

constexpr int kListedRefusals = 12;
constexpr int kShownNameLength = 80;
constexpr int kProgressIntervalMs = 100;

QString Caption() { return LoadStringResource(CalendarIds::kAppTitleString); }

void ShowProblem(QWidget* window, const QString& text)
{
    ShowMessageBox(window, {text, Caption(), MessageBoxButtons::Ok, MessageBoxIcon::Warning});
}

std::string FileSystemBytes(const QString& path) { return QFile::encodeName(path).toStdString(); }

QString ShownName(const std::string& bytes)
{
    const QString name = QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    return name.size() > kShownNameLength ? name.left(kShownNameLength - 3) + "..." : name;
}

// Why the file cannot run, told before trying, in the user's words; empty when it may.
QString WhyNotRunnable(const QString& path)
{
    const QFileInfo file(path);
    if (!file.exists()) return QStringLiteral("The file does not exist.");
    if (file.isDir()) return QStringLiteral("It is a folder.");
    if (!file.isExecutable())
        return QStringLiteral("The file is not marked as a program that may be run "
                              "(it lacks the permission to execute).");
    return {};
}

PackInstallOutcome RunProgramPack(QWidget* window, const QString& path, const PackFolders& folders)
{
    QString why = WhyNotRunnable(path);
    if (why.isEmpty()) {
        const ProcessRunResult run = RunProcessAndWait({path, folders.packs});
        if (run.started) return PackInstallOutcome::Installed;
        why = run.error;
    }
    ShowProblem(window, QStringLiteral("The image pack \"%1\" could not be started.\n\n%2")
                            .arg(QDir::toNativeSeparators(path), why));
    return PackInstallOutcome::NotStarted;
}

// The progress line: a window without a cancel button that counts the members done, refreshed
// from counts that the installing thread leaves behind.
class ArchiveProgress {
public:
    ArchiveProgress(QWidget* window, const QString& packName) : dialog_(window), packName_(packName)
    {
        dialog_.setWindowTitle(Caption());
        dialog_.setCancelButton(nullptr);
        dialog_.setWindowModality(Qt::WindowModal);
        dialog_.setMinimumDuration(0);
        dialog_.setAutoClose(false);
        dialog_.setAutoReset(false);
        dialog_.setMinimumWidth(360);
        Refresh();
        dialog_.show();
        QObject::connect(&timer_, &QTimer::timeout, &dialog_, [this] { Refresh(); });
        timer_.start(kProgressIntervalMs);
    }

    ArchivePackProgressCallback Callback()
    {
        return [this](const ArchivePackProgress& progress) {
            done_.store(progress.membersDone, std::memory_order_relaxed);
            total_.store(progress.membersTotal, std::memory_order_relaxed);
            bytesRead_.store(progress.bytesRead, std::memory_order_relaxed);
            bytesTotal_.store(progress.bytesTotal, std::memory_order_relaxed);
        };
    }

private:
    // Counted packs show "n of N" pictures; a pack sized without counting (.tar.xz) shows the
    // pictures so far and how much of the file has been read.
    void Refresh()
    {
        const std::uint64_t done = done_.load(std::memory_order_relaxed);
        const std::uint64_t total = total_.load(std::memory_order_relaxed);
        const std::uint64_t bytesRead = bytesRead_.load(std::memory_order_relaxed);
        const std::uint64_t bytesTotal = bytesTotal_.load(std::memory_order_relaxed);
        if (total > 0) {
            dialog_.setLabelText(QStringLiteral("Installing the pictures of %1: %2 of %3")
                                     .arg(packName_)
                                     .arg(done)
                                     .arg(total));
            SetBar(done, total);
        } else {
            dialog_.setLabelText(
                QStringLiteral("Installing the pictures of %1: %2 so far").arg(packName_).arg(done));
            SetBar(bytesRead, bytesTotal);
        }
    }

    void SetBar(std::uint64_t done, std::uint64_t total)
    {
        constexpr int kSteps = 1000;
        dialog_.setMaximum(kSteps);
        dialog_.setValue(total == 0 ? 0 : static_cast<int>(std::min(done, total) * kSteps / total));
    }

    QProgressDialog dialog_;
    QTimer timer_;
    QString packName_;
    std::atomic<std::uint64_t> done_{0}, total_{0}, bytesRead_{0}, bytesTotal_{0};
};

// A member the summary names: a picture by its title, anything else by its name in the pack.
QString MemberName(const RefusedMember& member)
{
    const bool picture = member.reason == MemberRefusal::Exists ||
                         member.reason == MemberRefusal::WriteFailed;
    const std::string title = picture ? DecodeStillName(member.name).title : std::string();
    return title.empty() ? ShownName(member.name) : "\"" + ShownName(title) + "\"";
}

// Nothing new in the pack: every picture in it is in the collection already.
bool AllThereAlready(const ArchivePackSummary& summary)
{
    return summary.refusal == PackRefusal::None && summary.complete &&
           summary.installedCount == 0 && summary.refusedCount == summary.refused.size() &&
           !summary.refused.empty() &&
           std::all_of(summary.refused.begin(), summary.refused.end(), [](const auto& member) {
               return member.reason == MemberRefusal::Exists;
           });
}

QString SummaryText(const QString& packName, const ArchivePackSummary& summary)
{
    if (summary.refusal != PackRefusal::None)
        return QStringLiteral("The image pack \"%1\" was not installed.\n\n%2")
            .arg(packName, QString::fromStdString(summary.detail));
    QString text = QStringLiteral("%1 of the %2 pictures in the image pack \"%3\" were installed.")
                       .arg(summary.installedCount)
                       .arg(summary.installedCount + summary.refusedCount)
                       .arg(packName);
    if (!summary.complete) text += "\n\n" + QString::fromStdString(summary.detail);
    if (summary.refusedCount > 0) {
        text += QStringLiteral("\n\nNot installed:");
        const int listed = std::min<int>(kListedRefusals, static_cast<int>(summary.refused.size()));
        for (int i = 0; i < listed; ++i)
            text += QStringLiteral("\n%1: %2").arg(MemberName(summary.refused[i]),
                                                  MemberRefusalText(summary.refused[i].reason));
        if (summary.refusedCount > static_cast<std::uint64_t>(listed))
            text += QStringLiteral("\n... and %1 more.").arg(summary.refusedCount - listed);
    }
    return text;
}

PackInstallOutcome InstallArchive(QWidget* window, const QString& path, const PackFolders& folders)
{
    const QString packName = QFileInfo(path).fileName();
    ArchivePackSummary summary;
    {
        ArchiveProgress progress(window, packName);
        RunWhileWindowsPaint([&] {
            summary = InstallArchivePack(FileSystemBytes(path), FileSystemBytes(folders.stills),
                                         progress.Callback());
        });
    }
    if (AllThereAlready(summary)) {
        ShowMessageBox(window, {QStringLiteral("The pictures of the image pack \"%1\" are in the "
                                               "collection already: nothing new was installed.")
                                    .arg(packName),
                                Caption(), MessageBoxButtons::Ok, MessageBoxIcon::Information});
    } else if (summary.refusal != PackRefusal::None || !summary.complete ||
               summary.refusedCount > 0) {
        ShowProblem(window, SummaryText(packName, summary));
    }
    return summary.installedCount > 0 ? PackInstallOutcome::Installed
                                      : PackInstallOutcome::NothingInstalled;
}

}  // namespace

QString ChoosePackFile(QWidget* window, const QString& packsFolder)
{
    const QString filter = QStringLiteral(
        "Dovrin image packs (Dovrin*);;"
        "Picture archives (*.tar.gz *.tgz *.tar.xz *.zip);;"
        "Self-extracting image files (*.run *.sh *.bin);;"
        "All files (*)");
    return GetOpenFileName(
        window, {LoadStringResource(CalendarIds::kPackDialogTitleString), packsFolder, filter});
}

PackInstallOutcome InstallPack(QWidget* window, const QString& packPath, const PackFolders& folders)
{
    const QString path = QFileInfo(packPath).absoluteFilePath();
    if (!HasPackPrefix(FileSystemBytes(QFileInfo(path).fileName()))) {
        ShowMessageBox(window, {LoadStringResource(CalendarIds::kNotAPackString), Caption(),
                                MessageBoxButtons::Ok, MessageBoxIcon::Information});
        return PackInstallOutcome::NotAPack;
    }
    if (PackFormOf(FileSystemBytes(path)) == PackForm::Archive)
        return InstallArchive(window, path, folders);
    return RunProgramPack(window, path, folders);
}
