#pragma once

// Opening documents, help pages and web addresses with the desktop's handler, and starting
// programs. Neither ever goes through a command shell: a target or an argument is passed as one
// argument, so no text from a file name can add a command. Tests record instead of opening.

#include <QString>
#include <QStringList>
#include <vector>

#include "platform/base/Seam.h"

struct ShellOpenRequest {
    QString target;         // a URL with a scheme ("file:...", "https://...") or a path
    QString workingFolder;  // relative paths are taken from here
};

struct ProcessStartRequest {
    QString program;
    QStringList arguments;
    QString workingFolder;
};

struct ShellOpenTag;
using ShellOpenSeam = Seam<ShellOpenTag, bool(const ShellOpenRequest&)>;
struct ProcessStartTag;
using ProcessStartSeam = Seam<ProcessStartTag, bool(const ProcessStartRequest&)>;

// True when the desktop accepted the target.
bool ShellOpen(const ShellOpenRequest& request);
// Starts a program detached; true when it started.
bool StartProcess(const ProcessStartRequest& request);

// Records every shell open and process start and answers each with the given result.
class ScopedShellRecorder {
public:
    explicit ScopedShellRecorder(bool result = true);

    const std::vector<ShellOpenRequest>& Opened() const { return opened_; }
    const std::vector<ProcessStartRequest>& Started() const { return started_; }

private:
    bool result_;
    std::vector<ShellOpenRequest> opened_;
    std::vector<ProcessStartRequest> started_;
    ScopedSeam<ShellOpenSeam> openSeam_;
    ScopedSeam<ProcessStartSeam> startSeam_;
};
