/*
 * Turns the signals of a QProcess into one blocking call. Both ways a run can end, the program
 * finishing or failing to start, call Finish() on the same wait, and the result is read from the
 * process after that. A seam override takes the place of all of this.
 */
#include "platform/ui/ProcessWait.h"

#include <QProcess>
#include <QRegularExpression>

#include "platform/ui/InputBlockingWait.h"

ProcessRunResult RunProcessAndWait(const ProcessRunRequest& request)
{
    if (const auto& seam = ProcessRunSeam::Override()) return seam(request);
    QProcess process;
    process.setProgram(request.program);
    process.setArguments({});
    process.setWorkingDirectory(request.workingFolder);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setProcessChannelMode(QProcess::ForwardedChannels);

    ProcessRunResult result;
    InputBlockingWait wait;
    QObject::connect(&process, &QProcess::finished, &wait, [&wait] { wait.Finish(); });
    QObject::connect(&process, &QProcess::errorOccurred, &wait,
                     [&wait, &result, &process](QProcess::ProcessError error) {
                         // QProcess emits no finished signal for a program that did not start, so
                         // this error has to end the wait itself. After a crash finished still
                         // comes and ends it.
                         if (error != QProcess::FailedToStart) return;
                         // "execvp: Permission denied": the system's reason without the call.
                         result.error = process.errorString().remove(
                             QRegularExpression(QStringLiteral("^exec\\w*: ")));
                         wait.Finish();
                     });
    process.start();
    wait.Wait();
    result.started = result.error.isEmpty();
    result.exitCode = process.exitCode();
    result.crashed = process.exitStatus() == QProcess::CrashExit;
    return result;
}
