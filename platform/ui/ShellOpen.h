#pragma once

// Opening documents, help pages and web addresses with the desktop's opener (xdg-open), and
// starting programs. Neither ever goes through a command shell: a target or an argument is passed
// as one argument, so no text from a file name can add a command. Tests record through the seams
// instead of opening.

#include <QString>
#include <QStringList>
#include <functional>

#include "platform/base/Seam.h"

class QObject;
class QWidget;

struct ShellOpenRequest {
    QString target;         // a URL with a scheme ("file:...", "https://...") or a path
    QString workingFolder;  // relative paths are taken from here
};

struct ProcessStartRequest {
    QString program;
    QStringList arguments;
    QString workingFolder;
};

// What came of opening a target.
enum class ShellOpenResult {
    Opened,    // the opener reported success
    NotFound,  // a local file or folder target that does not exist; nothing was started
    NoOpener,  // no opener is installed, or it found no program for the target
    Failed,    // the opener ran and reported another failure
};

struct ShellOpenTag;
using ShellOpenSeam = Seam<ShellOpenTag, ShellOpenResult(const ShellOpenRequest&)>;
struct ProcessStartTag;
using ProcessStartSeam = Seam<ProcessStartTag, bool(const ProcessStartRequest&)>;

using ShellOpenDone = std::function<void(ShellOpenResult)>;

// Opens the target without waiting: `done` gets the result once, on the UI thread - at once when
// nothing can be started, else when the opener has ended, with its exit status. Nothing is called
// when `context` has gone by then. The opener itself is never stopped early, since the program
// it opens may still be running under it.
void ShellOpenThen(const ShellOpenRequest& request, QObject* context, ShellOpenDone done);

// Opens and forgets. Where no opener or browser can open the target, a warning box over `parent`
// says so; other failures show only what the opener shows.
void ShellOpen(const ShellOpenRequest& request, QWidget* parent = nullptr);

// Starts a program detached; true when it started.
bool StartProcess(const ProcessStartRequest& request);
