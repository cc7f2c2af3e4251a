#include "shared/imaging/JpegErrorBox.h"

#include <QFile>
#include <QGuiApplication>

#include "platform/ui/MessageBox.h"

void ShowJpegReadError(const JpegFile::ReadError& error)
{
    using Kind = JpegFile::ReadError::Kind;
    const QString applicationCaption = QGuiApplication::applicationDisplayName();
    switch (error.kind) {
    case Kind::None: return;
    case Kind::CannotOpen:
        ShowMessageBox(nullptr,
                       {QStringLiteral("JPEG :\nCan't open %1\n")
                            .arg(QFile::decodeName(QByteArray::fromStdString(error.text))),
                        applicationCaption, MessageBoxButtons::Ok, MessageBoxIcon::None});
        return;
    case Kind::Fatal:
        ShowMessageBox(nullptr, {QString::fromLocal8Bit(error.text),
                                 QStringLiteral("JPEG Fatal Error"), MessageBoxButtons::Ok,
                                 MessageBoxIcon::Error});
        return;
    case Kind::OutOfMemory:
        ShowMessageBox(nullptr, {QStringLiteral("JpegFile :\nOut of memory"), applicationCaption,
                                 MessageBoxButtons::Ok, MessageBoxIcon::Error});
        return;
    }
}
