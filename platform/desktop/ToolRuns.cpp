/*
 * Runs a list of programs one at a time and gathers one outcome for each. Run queues the first
 * StartNext; from there a run ends normally, fails to start or reaches the time limit, and each of
 * these handlers moves on to the next run or to Finish, where the callback is called. An outcome
 * is added even for a missing tool or a failed run, so callers can match outcomes to runs by
 * index. The process and the timer belong to the current run alone.
 */
#include "platform/desktop/ToolRuns.h"

#include <QProcess>
#include <QStandardPaths>
#include <utility>

namespace {

// Enough of a tool's complaint to tell the user what went wrong.
constexpr qsizetype kLongestComplaint = 200;

// Goes backwards past lines that hold only spaces: "warning\nNo such key\n  \n" gives "No such
// key".
QString LastLine(const QByteArray& bytes)
{
    const QStringList lines =
        QString::fromLocal8Bit(bytes).split(u'\n', Qt::SkipEmptyParts);
    for (auto line = lines.crbegin(); line != lines.crend(); ++line) {
        const QString trimmed = line->trimmed();
        if (!trimmed.isEmpty()) return trimmed.left(kLongestComplaint);
    }
    return {};
}

}  // namespace

ToolRuns::ToolRuns(QStringList searchPath, int waitLimitMs, QObject* parent)
    : QObject(parent), searchPath_(std::move(searchPath)), waitLimitMs_(waitLimitMs)
{
    limit_.setSingleShot(true);
    connect(&limit_, &QTimer::timeout, this, &ToolRuns::OnTimeLimit);
}

ToolRuns::~ToolRuns() { DropProcess(); }

QString ToolRuns::FindTool(const QString& tool, const QStringList& searchPath)
{
    // An empty list would make Qt search the process's own PATH.
    if (searchPath.isEmpty()) return {};
    return QStandardPaths::findExecutable(tool, searchPath);
}

// The queued start keeps the answer out of this call even when the list is empty or the first tool
// is missing.
void ToolRuns::Run(std::vector<ToolRun> runs, std::function<void(const ToolRunsResult&)> done)
{
    DropProcess();
    runs_ = std::move(runs);
    next_ = 0;
    done_ = std::move(done);
    result_ = {};
    QMetaObject::invokeMethod(this, &ToolRuns::StartNext, Qt::QueuedConnection);
}

void ToolRuns::StartNext()
{
    if (next_ >= runs_.size()) return Finish(std::nullopt);
    const ToolRun& run = runs_[next_];
    const QString program = FindTool(run.tool, searchPath_);
    if (program.isEmpty()) return RunFailed(run.tool + QStringLiteral(" is not installed"), {});

    process_ = new QProcess(this);
    process_->setProgram(program);
    process_->setArguments(run.arguments);
    // A tool that reads its input gets the end of file at once instead of waiting.
    process_->setStandardInputFile(QProcess::nullDevice());
    connect(process_, &QProcess::finished, this,
            [this](int exitCode, QProcess::ExitStatus status) {
                OnEnded(exitCode, status == QProcess::CrashExit);
            });
    connect(process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        // The other errors are passed over here: after a crash finished comes as well, and
        // handling both would count the run twice.
        if (error == QProcess::FailedToStart) OnFailedToStart();
    });
    // The limit starts afresh for each run: three runs under 5000 ms may take 15 s together. The
    // handlers are connected by now, as a failed start can be reported from within start().
    limit_.start(waitLimitMs_);
    process_->start();
}

void ToolRuns::OnEnded(int exitCode, bool crashed)
{
    limit_.stop();
    const QString tool = runs_[next_].tool;
    // Both outputs are read before DropProcess, which sets process_ to null.
    const QByteArray output = process_->readAllStandardOutput();
    const QString complaint = LastLine(process_->readAllStandardError());
    DropProcess();
    const ToolRunOutcome outcome{false, {}, complaint};
    if (crashed) return RunFailed(tool + QStringLiteral(" crashed"), outcome);
    if (exitCode != 0) {
        QString failure = tool + QStringLiteral(" ended with status %1").arg(exitCode);
        if (!complaint.isEmpty()) failure += QStringLiteral(": ") + complaint;
        return RunFailed(failure, outcome);
    }
    result_.outcomes.push_back({true, QString::fromLocal8Bit(output), complaint});
    ++next_;
    StartNext();
}

void ToolRuns::OnFailedToStart()
{
    limit_.stop();
    const QString why = process_->errorString();
    DropProcess();
    RunFailed(runs_[next_].tool + QStringLiteral(" could not be started: ") + why, {});
}

void ToolRuns::OnTimeLimit()
{
    // Dropped first, so that the kill does not come back through OnEnded as a crash.
    DropProcess();
    RunFailed(runs_[next_].tool +
                  QStringLiteral(" did not end within %1 s").arg(waitLimitMs_ / 1000.0),
              {});
}

void ToolRuns::RunFailed(const QString& failure, const ToolRunOutcome& outcome)
{
    // Added before the choice below: when the second of three runs fails and may fail, the third
    // still has index 2.
    result_.outcomes.push_back(outcome);
    if (!runs_[next_].mayFail) return Finish(failure);
    ++next_;
    StartNext();
}

void ToolRuns::Finish(std::optional<QString> failure)
{
    // The results and the callback are moved to locals and the list is cleared before the call,
    // since a Run from inside it fills these members again.
    ToolRunsResult result = std::exchange(result_, {});
    result.failure = std::move(failure);
    runs_.clear();
    // The answer may start new runs on this object.
    if (auto done = std::exchange(done_, {})) done(result);
}

// A process still running is stopped: its answer no longer counts.
void ToolRuns::DropProcess()
{
    if (!process_) return;
    QProcess* process = std::exchange(process_, nullptr);
    // Must come before the kill, as waitForFinished would otherwise deliver finished to this
    // object.
    process->disconnect(this);
    if (process->state() != QProcess::NotRunning) {
        process->kill();
        process->waitForFinished();
    }
    // The call may come from one of the process's own signals, so it cannot be deleted on the
    // spot.
    process->deleteLater();
}
