/*
 * Checks the folder in two steps, that there is one at all and that it can be prepared, and turns
 * the first failure into an error box and false.
 */
#include "platform/ui/ProgramFolderReady.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>

#include "platform/ui/MessageBox.h"

namespace {

void SayWhy(const QString& text)
{
    ShowMessageBox(nullptr, {text, QGuiApplication::applicationDisplayName(), MessageBoxButtons::Ok,
                             MessageBoxIcon::Error});
}

}  // namespace

bool MakeProgramFolderReady(const std::optional<ResolvedProgramFolder>& resolved)
{
    if (!resolved) {
        SayWhy(QCoreApplication::translate(
            "ProgramFolder",
            "There is no folder for the pictures and data: neither HOME nor XDG_DATA_HOME "
            "names one. Set HOME, or DOVRIN_HOME to the folder to use."));
        return false;
    }
    const std::optional<std::string> failure = PrepareProgramFolder(*resolved);
    if (!failure) return true;
    // Both values go in with one arg() call, so a folder name that itself contains "%2" is left as
    // it is. They are bytes in the file system's encoding, hence decodeName.
    SayWhy(QCoreApplication::translate("ProgramFolder",
                                       "The folder for the pictures and data, %1, could not be "
                                       "made:\n%2")
               .arg(QFile::decodeName(QByteArray::fromStdString(resolved->folder)),
                    QFile::decodeName(QByteArray::fromStdString(*failure))));
    return false;
}
