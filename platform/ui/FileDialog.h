#pragma once

// The file-open dialog. Tests answer it through the seam with a path (or an empty string for
// Cancel) and see what was asked.

#include <QString>

#include "platform/base/Seam.h"

class QWidget;

struct FileDialogRequest {
    QString title;
    QString startFolder;
    QString filter;  // Qt form, for example "JPEG files (*.jpg)"
};

struct FileDialogTag;
using FileDialogSeam = Seam<FileDialogTag, QString(const FileDialogRequest&)>;

// The chosen file, or an empty string when the user cancelled.
QString GetOpenFileName(QWidget* parent, const FileDialogRequest& request);

// Activates the window of `parent` again when, after a modal dialog of it closed, no window of
// the program is active. On X (seen with openbox) the window system may give the parent the focus
// while Qt still counts it blocked by the closing dialog; Qt's widgets then never take the
// activation, keys still arrive, but a screen reader hears nothing more of the window.
void ReactivateAfterDialog(QWidget* parent);
