#include "platform/ui/FileDialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QWindow>

QString GetOpenFileName(QWidget* parent, const FileDialogRequest& request)
{
    if (const auto& seam = FileDialogSeam::Override()) return seam(request);
    const QString path = QFileDialog::getOpenFileName(parent, request.title, request.startFolder,
                                                      request.filter);
    ReactivateAfterDialog(parent);
    return path;
}

void ReactivateAfterDialog(QWidget* parent)
{
    if (parent == nullptr || QApplication::activeWindow() != nullptr) return;
    QWidget* window = parent->window();
    if (QGuiApplication::focusWindow() != window->windowHandle()) {
        window->activateWindow();
        return;
    }
    // The window system has given the window the focus already, so asking it again changes
    // nothing; only the widgets missed it.
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    QApplication::setActiveWindow(window);
    QT_WARNING_POP
}
