/*
 * Turns a program folder into the adder's folder set: the path goes to ProgramFolders as
 * file-system bytes, and four of its folders come back decoded to QString.
 */
#include "adder/AdderFolders.h"

#include <QFile>

#include "platform/base/ProgramFolder.h"

namespace {

QString FromBytes(const std::string& path)
{
    return QFile::decodeName(QByteArray::fromStdString(path));
}

}  // namespace

AdderFolders AdderFolders::ForProgramFolder(const QString& programFolder)
{
    const ProgramFolders folders =
        ProgramFolders::Below(QFile::encodeName(programFolder).toStdString());
    return AdderFolders{FromBytes(folders.program), FromBytes(folders.stills),
                        FromBytes(folders.newStills), FromBytes(folders.html)};
}
