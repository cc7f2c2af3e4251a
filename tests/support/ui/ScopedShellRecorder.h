#pragma once

// Records every shell open and process start instead of doing it, and answers each with the
// given result.

#include <vector>

#include "platform/ui/ShellOpen.h"

class ScopedShellRecorder {
public:
    // true: every open succeeds and every program starts; false: no opener and no program.
    explicit ScopedShellRecorder(bool result = true);
    ScopedShellRecorder(ShellOpenResult openResult, bool startResult);

    const std::vector<ShellOpenRequest>& Opened() const { return opened_; }
    const std::vector<ProcessStartRequest>& Started() const { return started_; }

private:
    ShellOpenResult openResult_;
    bool startResult_;
    std::vector<ShellOpenRequest> opened_;
    std::vector<ProcessStartRequest> started_;
    ScopedSeam<ShellOpenSeam> openSeam_;
    ScopedSeam<ProcessStartSeam> startSeam_;
};
