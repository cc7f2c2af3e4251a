/*
 * Finds a program and its leading arguments for opening a page by trying sources in order until
 * one names a program that can be run. A desktop entry's Exec value and a $BROWSER entry take the
 * same path: split into words, cut at the placeholder, first word taken as the program. The
 * parsing steps give nullopt when no program word is left; whether the program exists is checked
 * only in FindBrowserCommand.
 */
#include "platform/ui/BrowserCommand.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTextStream>

namespace {

const QStringList kPagePlaceholders = {"%u", "%U", "%f", "%F"};

bool IsFieldCode(const QString& word)
{
    // "%%" is no field code: it stands for a plain percent sign and has to survive until
    // WordsBeforePlaceholder replaces it.
    return word.size() == 2 && word[0] == u'%' && word[1] != u'%';
}

std::optional<BrowserCommand> CommandFromWords(QStringList words)
{
    // A quoted empty first word ("") gets this far as a word, but cannot name a program.
    if (words.isEmpty() || words.front().isEmpty()) return std::nullopt;
    BrowserCommand command;
    command.program = words.takeFirst();
    command.arguments = std::move(words);
    return command;
}

// The value of Exec= in the [Desktop Entry] group; empty when missing.
QString ReadDesktopExec(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    QTextStream in(&file);
    bool inEntryGroup = false;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.startsWith(u'[')) {
            // Set anew at each group header, so an Exec= line in another group, such as a desktop
            // action's, is passed over.
            inEntryGroup = line == QStringLiteral("[Desktop Entry]");
        } else if (inEntryGroup && line.startsWith(QStringLiteral("Exec="))) {
            return line.mid(5);
        }
    }
    return {};
}

QString DefaultBrowserDesktopId()
{
    QProcess query;
    query.start(QStringLiteral("xdg-settings"),
                {QStringLiteral("get"), QStringLiteral("default-web-browser")});
    // Blocks the caller for up to three seconds. A missing tool, a timeout or a failure gives an
    // empty id, which BrowserFromDesktopEntry turns into nullopt, so the search moves on to
    // $BROWSER.
    if (!query.waitForFinished(3000) || query.exitCode() != 0) return {};
    return QString::fromLocal8Bit(query.readAllStandardOutput()).trimmed();
}

QStringList XdgDataFolders()
{
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    QString home = env.value(QStringLiteral("XDG_DATA_HOME"));
    if (home.isEmpty()) home = QDir::homePath() + QStringLiteral("/.local/share");
    QString dirs = env.value(QStringLiteral("XDG_DATA_DIRS"));
    if (dirs.isEmpty()) dirs = QStringLiteral("/usr/local/share:/usr/share");
    // The user's own folder comes first, so an entry there wins over a system-wide one with the
    // same id.
    return QStringList{home} + dirs.split(u':', Qt::SkipEmptyParts);
}

bool ProgramExists(const QString& program)
{
    if (program.contains(u'/')) return QFileInfo(program).isExecutable();
    return !QStandardPaths::findExecutable(program).isEmpty();
}

std::optional<BrowserCommand> IfRunnable(std::optional<BrowserCommand> command)
{
    if (command && ProgramExists(command->program)) return command;
    return std::nullopt;
}

}  // namespace

QStringList SplitDesktopExec(const QString& exec)
{
    QStringList words;
    QString word;
    bool inWord = false;
    bool quoted = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (quoted) {
            if (c == u'\\' && i + 1 < exec.size()) {
                // Inside quotes a backslash takes the next character as it is, so \" does not end
                // the quoted part.
                word += exec[++i];
            } else if (c == u'"') {
                quoted = false;
            } else {
                word += c;
            }
        } else if (c == u'"') {
            // Setting inWord here makes "" count as an empty word. A quote in mid-word just
            // continues it: a"b c"d becomes the one word ab cd.
            quoted = inWord = true;
        } else if (c == u' ' || c == u'\t') {
            if (inWord) words.append(std::exchange(word, QString()));
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord) words.append(word);
    return words;
}

QStringList WordsBeforePlaceholder(const QStringList& words, const QStringList& placeholders)
{
    QStringList kept;
    for (const QString& word : words) {
        qsizetype cut = -1;
        for (const QString& placeholder : placeholders) {
            const qsizetype at = word.indexOf(placeholder);
            // The leftmost placeholder decides, whatever its place in the list. In "--url=%u" the
            // cut is 6, so "--url=" is kept and the words after it are dropped.
            if (at >= 0 && (cut < 0 || at < cut)) cut = at;
        }
        if (cut >= 0) {
            if (cut > 0) kept.append(word.left(cut));
            break;
        }
        // Must come after the placeholder test: "%u" also looks like a field code, and skipping it
        // here would let the words behind it through.
        if (IsFieldCode(word)) continue;
        QString plain = word;
        kept.append(plain.replace(QStringLiteral("%%"), QStringLiteral("%")));
    }
    return kept;
}

std::optional<BrowserCommand> BrowserFromDesktopEntry(const QString& desktopId,
                                                      const QStringList& dataFolders)
{
    // A slash would let the id point outside the applications folders.
    if (desktopId.isEmpty() || desktopId.contains(u'/')) return std::nullopt;
    for (const QString& folder : dataFolders) {
        const QString path = folder + QStringLiteral("/applications/") + desktopId;
        if (!QFileInfo::exists(path)) continue;
        const QString exec = ReadDesktopExec(path);
        // The first folder that has the file settles the result; if its Exec gives no command,
        // later folders are not tried.
        return CommandFromWords(WordsBeforePlaceholder(SplitDesktopExec(exec), kPagePlaceholders));
    }
    return std::nullopt;
}

std::optional<BrowserCommand> BrowserFromBrowserVariable(const QString& browserVariable)
{
    // The list is split at colons before quotes are read, so a colon separates entries even inside
    // quotes. An entry that is only "%s" leaves no words, and the next one is tried.
    for (const QString& entry : browserVariable.split(u':', Qt::SkipEmptyParts)) {
        if (auto command = CommandFromWords(
                WordsBeforePlaceholder(SplitDesktopExec(entry), {QStringLiteral("%s")}))) {
            return command;
        }
    }
    return std::nullopt;
}

std::optional<BrowserCommand> FindBrowserCommand()
{
    if (const auto& seam = BrowserCommandSeam::Override()) return seam();
    if (auto command = IfRunnable(BrowserFromDesktopEntry(DefaultBrowserDesktopId(),
                                                          XdgDataFolders()))) {
        return command;
    }
    const QString variable = qEnvironmentVariable("BROWSER");
    if (auto command = IfRunnable(BrowserFromBrowserVariable(variable))) return command;
    return IfRunnable(BrowserCommand{QStringLiteral("xdg-open"), {}});
}
