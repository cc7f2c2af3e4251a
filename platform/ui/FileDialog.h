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
