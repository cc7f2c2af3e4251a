#pragma once

// The user's web browser, for the hyperlink's fallback when the desktop cannot open a target:
// the desktop's default browser (xdg-settings and the Exec line of its .desktop entry), else the
// first program of $BROWSER, else xdg-open. Everything is kept as separate arguments; nothing
// here is ever handed to a shell. Tests replace the whole look-up through the seam.

#include <QString>
#include <QStringList>
#include <optional>

#include "platform/base/Seam.h"

struct BrowserCommand {
    QString program;
    QStringList arguments;  // the arguments that come before the page to open
};

struct BrowserCommandTag;
using BrowserCommandSeam = Seam<BrowserCommandTag, std::optional<BrowserCommand>()>;

// The first of the three candidates whose program can be found; nullopt when there is none.
std::optional<BrowserCommand> FindBrowserCommand();

// An Exec value split into words by the desktop-entry quoting rules ("%%" becomes "%").
QStringList SplitDesktopExec(const QString& exec);
// The words before the page placeholder: the first word holding one of `placeholders` is cut at
// it (a non-empty part before it stays); other desktop field codes (%i, %c, %k, ...) are dropped.
QStringList WordsBeforePlaceholder(const QStringList& words, const QStringList& placeholders);
// The browser of a desktop entry, searched as <folder>/applications/<desktopId>.
std::optional<BrowserCommand> BrowserFromDesktopEntry(const QString& desktopId,
                                                      const QStringList& dataFolders);
// The first command of a $BROWSER list ("prog1 args:prog2"), cut at its "%s".
std::optional<BrowserCommand> BrowserFromBrowserVariable(const QString& browserVariable);
