#include "platform/ui/FileDialog.h"

#include <QFileDialog>

QString GetOpenFileName(QWidget* parent, const FileDialogRequest& request)
{
    if (const auto& seam = FileDialogSeam::Override()) return seam(request);
    return QFileDialog::getOpenFileName(parent, request.title, request.startFolder,
                                        request.filter);
}
