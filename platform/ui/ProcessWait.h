#pragma once

// Starting a program and waiting for it to end, with the windows painting meanwhile (see
// InputBlockingWait). The program is started directly, never through a shell, so nothing in its
// name can add a command. Tests replace the whole service through the seam, so a window test
// never runs a real program.

#include <QString>

#include "platform/base/Seam.h"

struct ProcessRunRequest {
    QString program;        // the full path of the file to run; no arguments are passed
    QString workingFolder;
};

struct ProcessRunResult {
    bool started = false;
    QString error;          // why it could not be started, for the user
    int exitCode = 0;
    bool crashed = false;
};

struct ProcessRunTag;
using ProcessRunSeam = Seam<ProcessRunTag, ProcessRunResult(const ProcessRunRequest&)>;

// Runs the program with its input from /dev/null and its output on ours, and waits without a
// time limit until it ends.
ProcessRunResult RunProcessAndWait(const ProcessRunRequest& request);
