/*
 * Hands a document or address to xdg-open and turns the way it ends into a ShellOpenResult.
 * ShellOpenThen first settles what needs no process (an empty target, a missing local file, no
 * opener), then starts the opener and leaves the answer to the signals of the QProcess. ShellOpen
 * is built on it and adds the warning box, while StartProcess is separate and keeps no hold on
 * what it starts.
 */
#include "platform/ui/ShellOpen.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <QWidget>

#include "platform/ui/MessageBox.h"
#include "resources/ResourceIds.h"
#include "resources/Resources.h"

namespace {

// The exit codes of xdg-open that say more than "failed".
constexpr int kOpenerFileMissing = 2;
constexpr int kOpenerToolMissing = 3;

// "file:", "https:" and the like; a single letter before ':' is not taken for a scheme.
bool HasScheme(const QString& target)
{
    const QUrl url(target);
    return url.isValid() && url.scheme().size() > 1;
}

QString AbsolutePath(const QString& path, const QString& workingFolder)
{
    if (QDir::isAbsolutePath(path)) return path;
    // "help/index.html" with the working folder "/opt/app" becomes "/opt/app/help/index.html";
    // without a working folder it is taken from this process's current one.
    return QDir(workingFolder.isEmpty() ? QDir::currentPath() : workingFolder).filePath(path);
}

// A local target as an absolute path (a relative one, with or without "file:", is taken from the
// working folder); any other address as it stands.
QString OpenerArgument(const ShellOpenRequest& request, bool& isLocal)
{
    if (HasScheme(request.target)) {
        const QUrl url(request.target);
        isLocal = url.isLocalFile();
        if (!isLocal) return request.target;
        return AbsolutePath(url.toLocalFile(), request.workingFolder);
    }
    isLocal = true;
    return AbsolutePath(request.target, request.workingFolder);
}

// The status comes first because the code means nothing after a crash. After a normal exit 0 gives
// Opened, 2 NotFound, 3 NoOpener, and another code, such as 4, Failed.
ShellOpenResult ResultOfExit(QProcess::ExitStatus status, int code)
{
    if (status != QProcess::NormalExit) return ShellOpenResult::Failed;
    switch (code) {
    case 0: return ShellOpenResult::Opened;
    case kOpenerFileMissing: return ShellOpenResult::NotFound;
    case kOpenerToolMissing: return ShellOpenResult::NoOpener;
    default: return ShellOpenResult::Failed;
    }
}

}  // namespace

void ShellOpenThen(const ShellOpenRequest& request, QObject* context, ShellOpenDone done)
{
    if (const auto& seam = ShellOpenSeam::Override()) return done(seam(request));
    // From here to the check for the opener, `done` runs before ShellOpenThen returns, so a caller
    // must have its state ready before the call.
    if (request.target.isEmpty()) return done(ShellOpenResult::NotFound);
    bool isLocal = false;
    const QString argument = OpenerArgument(request, isLocal);
    // Tested on the absolute path, since a relative one would be looked up in the current folder
    // instead of the request's. A web address skips the test.
    if (isLocal && !QFileInfo::exists(argument)) return done(ShellOpenResult::NotFound);
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) return done(ShellOpenResult::NoOpener);

    // No parent: the process object lives until the opener ends, whatever happens to context.
    auto* process = new QProcess;
    process->setProgram(opener);
    process->setArguments({argument});
    // Without a usable folder the opener inherits this process's current one. A local argument is
    // absolute by now, so it means the same file either way.
    if (QFileInfo(request.workingFolder).isDir()) {
        process->setWorkingDirectory(request.workingFolder);
    }
    process->setStandardInputFile(QProcess::nullDevice());
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    // Qt drops a connection when its receiver is destroyed, which is what keeps `done` from
    // running after `context` has gone. Without a context the process stands in, so that `done` is
    // still called.
    QObject* receiver = context != nullptr ? context : process;
    QObject::connect(process, &QProcess::finished, receiver,
                     [done](int code, QProcess::ExitStatus status) {
                         done(ResultOfExit(status, code));
                     });
    // A failed start emits no finished signal, so `done` is called from one of the two
    // connections, not both. A crash arrives here as well but is passed over: finished follows it
    // and reports Failed.
    QObject::connect(process, &QProcess::errorOccurred, receiver,
                     [done](QProcess::ProcessError error) {
                         if (error == QProcess::FailedToStart) done(ShellOpenResult::NoOpener);
                     });
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    // The deletion is split in the same way as the result. It hangs on the process, not on the
    // receiver, so it also happens when `context` is destroyed first.
    QObject::connect(process, &QProcess::errorOccurred, process,
                     [process](QProcess::ProcessError error) {
                         if (error == QProcess::FailedToStart) process->deleteLater();
                     });
    process->start();
}

void ShellOpen(const ShellOpenRequest& request, QWidget* parent)
{
    const QPointer<QWidget> owner(parent);
    QObject* context = parent != nullptr ? static_cast<QObject*>(parent)
                                         : QCoreApplication::instance();
    ShellOpenThen(request, context, [owner, target = request.target](ShellOpenResult result) {
        if (result != ShellOpenResult::NoOpener) return;
        ShowMessageBox(owner, {LoadStringResource(CommonIds::kNoOpenerString).arg(target),
                               QGuiApplication::applicationDisplayName(), MessageBoxButtons::Ok,
                               MessageBoxIcon::Warning});
    });
}

bool StartProcess(const ProcessStartRequest& request)
{
    if (const auto& seam = ProcessStartSeam::Override()) return seam(request);
    return QProcess::startDetached(request.program, request.arguments, request.workingFolder);
}
