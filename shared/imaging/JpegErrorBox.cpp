/*
 * Turns a failed JPEG read into one message box, where the error's kind picks the text, caption
 * and icon, and kind None shows nothing.
 */
#include "shared/imaging/JpegErrorBox.h"

#include <QFile>
#include <QGuiApplication>

#include "platform/ui/MessageBox.h"

namespace {

QString FileName(const std::string& bytes)
{
    return QFile::decodeName(QByteArray::fromStdString(bytes));
}

// The decoder's words alone do not say which picture they are about.
QString WithFileName(const QString& message, const JpegFile::ReadError& error)
{
    // One arg call fills both places in a single pass, so a %1 or %2 inside the decoder's message
    // or the file name stays as it is.
    return QStringLiteral("%1\n\nFile: %2").arg(message, FileName(error.fileName));
}

}  // namespace

void ShowJpegReadError(const JpegFile::ReadError& error)
{
    using Kind = JpegFile::ReadError::Kind;
    const QString applicationCaption = QGuiApplication::applicationDisplayName();
    switch (error.kind) {
    case Kind::None: return;
    case Kind::CannotOpen:
        // For this kind the text is the file name itself, so WithFileName would only name the file
        // twice.
        ShowMessageBox(nullptr,
                       {QStringLiteral("JPEG :\nCan't open %1\n").arg(FileName(error.text)),
                        applicationCaption, MessageBoxButtons::Ok, MessageBoxIcon::None});
        return;
    case Kind::Fatal:
        ShowMessageBox(nullptr, {WithFileName(QString::fromLocal8Bit(error.text), error),
                                 QStringLiteral("JPEG Fatal Error"), MessageBoxButtons::Ok,
                                 MessageBoxIcon::Error});
        return;
    case Kind::OutOfMemory:
        ShowMessageBox(nullptr, {WithFileName(QStringLiteral("JpegFile :\nOut of memory"), error),
                                 applicationCaption, MessageBoxButtons::Ok, MessageBoxIcon::Error});
        return;
    }
}
