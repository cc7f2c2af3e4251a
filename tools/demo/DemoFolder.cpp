/*
 * Fills a program folder with media, either the full demo set or just what an installation brings.
 * Both entry points work out the folder paths, then hand RunSteps a list of small functions: first
 * those that create and empty folders, then those that write into them. Each step returns an
 * Outcome, and the first non-empty one ends the run and becomes the result's error. Nothing is
 * rolled back, so a failed run can leave folders emptied or partly filled.
 */
#include "tools/demo/DemoFolder.h"

#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QStringList>
#include <functional>
#include <initializer_list>

#include "platform/base/ProgramFolder.h"
#include "tools/demo/DemoPacks.h"
#include "tools/demo/DemoScenes.h"
#include "tools/demo/DemoStills.h"

namespace {

// WriteTexts insists on exactly this many texts, so a full set of files runs from 1.TXT to
// 366.TXT.
constexpr int kDaysInLongestYear = 366;
const QSize kPictureSize(640, 480);
// The pages copied into Media/Html, from the generator's resources: the two programs' help and,
// in a demo folder, the page about its pictures.
const QStringList kHelpPages = {"Help.html", "fotavelhelp.htm"};
// Built from kHelpPages at program start, so it must stay below that list: such constants in one
// source file are set up in the order they are defined.
const QStringList kDemoHtmlPages = kHelpPages + QStringList{"pictures.htm"};

// An empty string when all went well, else what failed.
using Outcome = QString;

// Makes missing parent folders too, and a folder that already exists counts as success. Only files
// are removed, hidden and system ones included; subfolders stay with their contents. With
// removeFiles false the existing contents are left alone.
Outcome MakeEmptyFolder(QDir folder, bool removeFiles)
{
    if (!folder.mkpath(".")) return "cannot make the folder " + folder.path();
    if (!removeFiles) return {};
    const QStringList files = folder.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : files)
        if (!folder.remove(name)) return "cannot remove " + folder.filePath(name);
    return {};
}

Outcome SaveJpeg(const QImage& image, const QString& path)
{
    // Naming the format here means the ending of the path does not decide it.
    QImageWriter writer(path, "jpeg");
    writer.setQuality(88);
    if (writer.write(image)) return {};
    return "cannot write " + path + ": " + writer.errorString() +
           " (the Qt JPEG image plugin may be missing)";
}

Outcome ReadResource(const QString& name, QByteArray& into)
{
    QFile file(":/demo/" + name);
    if (!file.open(QIODevice::ReadOnly)) return "the generator lacks its resource " + name;
    into = file.readAll();
    return {};
}

Outcome WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // Opening for writing alone cuts an existing file to nothing first, so no old bytes remain
    // behind shorter new ones.
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size()) return {};
    return "cannot write " + path;
}

Outcome WriteStills(const QDir& stills, const CalendarDateTime& today, int& count)
{
    for (const DemoStill& still : PlanDemoStills(today)) {
        // The length is passed along, so the conversion does not depend on a terminating zero.
        const QString name = QString::fromUtf8(still.fileName.data(),
                                               static_cast<qsizetype>(still.fileName.size()));
        if (Outcome failed = SaveJpeg(PaintScene(still.scene, kPictureSize), stills.filePath(name));
            !failed.isEmpty())
            return failed;
        // Counted only after a successful save, so after a failure the count still tells how many
        // stills were written.
        ++count;
    }
    return {};
}

// texts.txt holds one text a line; '|' breaks a text into its lines. Each file gets the lines
// ended by CR LF, as the calendar shows them.
Outcome WriteTexts(const QDir& textFolder, int& count)
{
    QByteArray all;
    if (Outcome failed = ReadResource("texts.txt", all); !failed.isEmpty()) return failed;
    // Blank lines at the end, such as the one after a final newline, are dropped before counting.
    // A blank line in the middle stays and counts as a text, so the texts after it keep their
    // numbers.
    QList<QByteArray> texts = all.split('\n');
    while (!texts.isEmpty() && texts.last().trimmed().isEmpty()) texts.removeLast();
    // Checked before the first file is written, so a list of the wrong length produces no text
    // files at all.
    if (texts.size() != kDaysInLongestYear)
        return QString("texts.txt holds %1 texts, not %2").arg(texts.size()).arg(kDaysInLongestYear);
    for (const QByteArray& text : texts) {
        QByteArray file;
        // For example, "Good day | Sunshine" becomes "Good day", CR LF, "Sunshine", CR LF. An
        // empty text still gives a file with a single CR LF.
        for (const QByteArray& line : text.trimmed().split('|')) file += line.trimmed() + "\r\n";
        // The count also names the file, so it is raised before the write and must be 0 on entry
        // for the first text to land in 1.TXT.
        ++count;
        if (Outcome failed = WriteFile(textFolder.filePath(QString("%1.TXT").arg(count)), file);
            !failed.isEmpty())
            return failed;
    }
    return {};
}

Outcome WriteHtml(const QDir& html, const QStringList& pages)
{
    // The page name serves both as resource name and as file name, and the bytes are copied
    // unchanged.
    for (const QString& page : pages) {
        QByteArray bytes;
        if (Outcome failed = ReadResource(page, bytes); !failed.isEmpty()) return failed;
        if (Outcome failed = WriteFile(html.filePath(page), bytes); !failed.isEmpty())
            return failed;
    }
    return {};
}

// The picture adder's preview before a picture is chosen.
Outcome WriteDefaultPicture(const QDir& newStills)
{
    return SaveJpeg(PaintScene(Scene::Placeholder, kPictureSize), newStills.filePath("Default.jpg"));
}

Outcome WriteNewStills(const QDir& newStills)
{
    if (Outcome failed = WriteDefaultPicture(newStills); !failed.isEmpty()) return failed;
    for (const DemoNewStill& still : PlanNewStills())
        if (Outcome failed = SaveJpeg(PaintScene(still.scene, kPictureSize),
                                      newStills.filePath(still.fileName));
            !failed.isEmpty())
            return failed;
    return {};
}

// Runs the steps in order, stopping at the first failure.
void RunSteps(DemoFolderResult& result, std::initializer_list<std::function<Outcome()>> steps)
{
    // The error is overwritten by each step, so it is empty after a full run. ok is set only once
    // the last step has succeeded, and an early return leaves it false.
    for (const auto& step : steps) {
        result.error = step();
        if (!result.error.isEmpty()) return;
    }
    result.ok = true;
}

}  // namespace

DemoFolderResult LayOutDemoFolder(const QString& programFolder, const CalendarDateTime& today)
{
    DemoFolderResult result;
    // Paths pass through ProgramFolders as byte strings in the system's file name encoding; the
    // lambda below turns them back into Qt's form.
    const ProgramFolders folders =
        ProgramFolders::Below(QFile::encodeName(programFolder).toStdString());
    const auto folder = [](const std::string& path) {
        return QDir(QFile::decodeName(QByteArray::fromStdString(path)));
    };
    const QDir stills = folder(folders.stills), text = folder(folders.text),
               html = folder(folders.html), newStills = folder(folders.newStills);
    // The list only stores the calls; RunSteps makes them in this order. Emptying must come before
    // writing, or the new files would be deleted again. The lambdas refer to local variables,
    // which is fine because they all run before this function returns.
    RunSteps(result, {
        [&] { return MakeEmptyFolder(stills, true); },
        [&] { return MakeEmptyFolder(text, true); },
        [&] { return MakeEmptyFolder(html, true); },
        [&] { return MakeEmptyFolder(newStills, true); },
        [&] { return MakeEmptyFolder(folder(folders.packs), false); },
        [&] { return MakeEmptyFolder(folder(folders.cal), false); },
        [&] { return WriteStills(stills, today, result.stills); },
        [&] { return WriteTexts(text, result.texts); },
        [&] { return WriteHtml(html, kDemoHtmlPages); },
        [&] { return WriteNewStills(newStills); },
        [&] { return WriteDemoPacks(folder(folders.packs), today); },
    });
    return result;
}

DemoFolderResult LayOutInstalledMedia(const QString& folder)
{
    DemoFolderResult result;
    const ProgramFolders folders = ProgramFolders::Below(QFile::encodeName(folder).toStdString());
    const auto folderOf = [](const std::string& path) {
        return QDir(QFile::decodeName(QByteArray::fromStdString(path)));
    };
    const QDir text = folderOf(folders.text), html = folderOf(folders.html),
               newStills = folderOf(folders.newStills);
    // No step here needs a date, and no still is counted, so result.stills stays 0 even though
    // Default.jpg is written.
    RunSteps(result, {
        [&] { return MakeEmptyFolder(text, true); },
        [&] { return MakeEmptyFolder(html, true); },
        [&] { return MakeEmptyFolder(newStills, true); },
        [&] { return WriteTexts(text, result.texts); },
        [&] { return WriteHtml(html, kHelpPages); },
        [&] { return WriteDefaultPicture(newStills); },
    });
    return result;
}
