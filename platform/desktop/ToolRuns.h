#pragma once

// The desktops' own settings tools (gsettings, xfconf-query, swaymsg, ...), run one after
// another. Each is started directly, never through a shell, with each argument passed as one
// argument, so nothing in a file name can become a command. A tool is looked up only in the
// folders the caller gives (PATH as it read it), so a test's stand-ins are the only tools found.

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <optional>
#include <vector>

class QProcess;

struct ToolRun {
    QString tool;  // a program name, looked up in the search path
    QStringList arguments;
    // Its failure does not stop the runs (a key that older versions of a desktop lack).
    bool mayFail = false;
};

// What one run left: its standard output when it ended well, and the last line it wrote to its
// error output (a tool may complain and still end with status 0).
struct ToolRunOutcome {
    bool ended = false;  // it ran and ended with status 0
    QString output;
    QString complaint;
};

struct ToolRunsResult {
    std::optional<QString> failure;      // the first run that failed and why
    std::vector<ToolRunOutcome> outcomes;  // one for each run that was started, in order
};

class ToolRuns : public QObject {
    Q_OBJECT
public:
    // A run that has not ended after waitLimitMs is stopped and counts as failed.
    ToolRuns(QStringList searchPath, int waitLimitMs, QObject* parent = nullptr);
    ~ToolRuns() override;

    // Starts the runs; `done` is called once, after the last run or the first failure, never
    // before Run has returned.
    void Run(std::vector<ToolRun> runs, std::function<void(const ToolRunsResult&)> done);

    // The full path of a tool in the search path; empty when it is not there.
    static QString FindTool(const QString& tool, const QStringList& searchPath);

private:
    void StartNext();
    void OnEnded(int exitCode, bool crashed);
    void OnFailedToStart();
    void OnTimeLimit();
    // The run ended with this failure: the runs go on when it may fail, else they end.
    void RunFailed(const QString& failure, const ToolRunOutcome& outcome);
    void Finish(std::optional<QString> failure);
    void DropProcess();

    QStringList searchPath_;
    int waitLimitMs_;
    std::vector<ToolRun> runs_;
    std::size_t next_ = 0;
    std::function<void(const ToolRunsResult&)> done_;
    ToolRunsResult result_;
    QProcess* process_ = nullptr;
    QTimer limit_;
};
