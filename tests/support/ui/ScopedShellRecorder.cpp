/*
 * Fills two seams, for opens and for process starts; each handler stores the request and returns
 * the result fixed at construction.
 */
#include "tests/support/ui/ScopedShellRecorder.h"

ScopedShellRecorder::ScopedShellRecorder(bool result)
    : ScopedShellRecorder(result ? ShellOpenResult::Opened : ShellOpenResult::NoOpener, result)
{
}

// What the handlers use is declared before the seams, so it is built first and destroyed last.
ScopedShellRecorder::ScopedShellRecorder(ShellOpenResult openResult, bool startResult)
    : openResult_(openResult),
      startResult_(startResult),
      openSeam_([this](const ShellOpenRequest& request) {
          opened_.push_back(request);
          return openResult_;
      }),
      startSeam_([this](const ProcessStartRequest& request) {
          started_.push_back(request);
          return startResult_;
      })
{
}
