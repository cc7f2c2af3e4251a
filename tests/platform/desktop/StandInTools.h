#pragma once

// Stand-ins for the desktops' settings tools in a folder of their own, which the test gives as
// the search path: each records the arguments it was given, one call a line as
// "tool|argument|argument...", can print what the real tool would (xfconf-query's listing), and
// ends with the status the test chooses. gsettings and xfconf-query can also keep what they are
// told to set and print it when asked, as the real ones do with dconf and xfconfd running.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace desktop_test {

struct StandInTool {
    QString name{};
    int status = 0;
    QString output{};            // printed on standard output
    QString complaint{};         // printed on standard error when it fails
    QString failWhenArgument{};  // fails with status 1 only when an argument is this
};

// What a gsettings or xfconf-query stand-in does with a setting.
enum class Keeping {
    Keeps,    // a set value is kept and read back
    Forgets,  // the set ends with status 0 and is lost (gsettings with no dconf to reach)
    Unreadable,  // the set is kept, but reading the setting fails
};

// A setting never set reads as this.
inline const QString kUnsetGsettingsValue = QStringLiteral("'file:///usr/share/backgrounds/default.png'");
inline const QString kUnsetXfceValue = QStringLiteral("/usr/share/backgrounds/xfce/default.svg");

class StandInTools {
public:
    StandInTools()
    {
        QFile log(LogPath());
        EXPECT_TRUE(log.open(QIODevice::WriteOnly));
    }

    void Add(const StandInTool& tool) const
    {
        const QString outputPath = folder_.filePath(tool.name + QStringLiteral(".output"));
        QFile output(outputPath);
        EXPECT_TRUE(output.open(QIODevice::WriteOnly));
        output.write(tool.output.toUtf8());
        output.close();
        QString script = Logging(tool.name) + QStringLiteral("cat '%1'\n").arg(outputPath);
        if (!tool.failWhenArgument.isEmpty()) {
            script += QStringLiteral("for a in \"$@\"; do [ \"$a\" = '%1' ] && "
                                     "{ echo 'no such key' >&2; exit 1; }; done\n")
                          .arg(tool.failWhenArgument);
        }
        if (tool.status != 0) {
            script += QStringLiteral("echo '%1' >&2\n").arg(tool.complaint);
        }
        script += QStringLiteral("exit %1\n").arg(tool.status);
        WriteScript(tool.name, script);
    }

    // gsettings that keeps (or forgets) the values set: "set SCHEMA KEY VALUE", "get SCHEMA KEY";
    // a key named in `missingKeys` does not exist.
    void AddGsettings(Keeping keeping, const QStringList& missingKeys = {}) const
    {
        QString script = Logging(QStringLiteral("gsettings"));
        for (const QString& key : missingKeys) {
            script += QStringLiteral("[ \"$3\" = '%1' ] && { echo \"No such key $3\" >&2; exit 1; }\n")
                          .arg(key);
        }
        script += QStringLiteral(
                      "stored=\"%1/$2 $3\"\n"
                      "case \"$1\" in\n"
                      "set) %2 ;;\n"
                      "get) %4 if [ -f \"$stored\" ]; then cat \"$stored\"; else echo \"%3\"; fi ;;\n"
                      "esac\n")
                      .arg(SettingsFolder(),
                           keeping == Keeping::Forgets
                               ? QStringLiteral("echo 'failed to commit changes to dconf: "
                                                "Could not connect' >&2")
                               : QStringLiteral("printf '%s\\n' \"$4\" > \"$stored\""),
                           kUnsetGsettingsValue,
                           keeping == Keeping::Unreadable
                               ? QStringLiteral("echo 'cannot read the key' >&2; exit 1;")
                               : QString());
        WriteScript(QStringLiteral("gsettings"), script);
    }

    // xfconf-query that lists `listing` ("-c CHANNEL -l") and keeps (or forgets) the values set
    // ("-c CHANNEL -p PROPERTY -s VALUE", read with "-c CHANNEL -p PROPERTY"); an argument
    // `failWhenArgument` makes it fail.
    void AddXfconfQuery(Keeping keeping, const QString& listing,
                        const QString& failWhenArgument = {}) const
    {
        const QString listingPath = folder_.filePath(QStringLiteral("xfconf-query.listing"));
        QFile listed(listingPath);
        EXPECT_TRUE(listed.open(QIODevice::WriteOnly));
        listed.write(listing.toUtf8());
        listed.close();
        QString script = Logging(QStringLiteral("xfconf-query"));
        if (!failWhenArgument.isEmpty()) {
            script += QStringLiteral("for a in \"$@\"; do [ \"$a\" = '%1' ] && "
                                     "{ echo 'no such property' >&2; exit 1; }; done\n")
                          .arg(failWhenArgument);
        }
        script += QStringLiteral(
                      "list=; property=; set=; value=\n"
                      "while [ $# -gt 0 ]; do case \"$1\" in\n"
                      "  -l) list=1 ;; -p) property=$2; shift ;; -s) set=1; value=$2; shift ;;\n"
                      "  -c) shift ;; esac; shift; done\n"
                      "stored=\"%1/$(printf '%s' \"$property\" | tr / _)\"\n"
                      "if [ -n \"$list\" ]; then cat '%2'\n"
                      "elif [ -n \"$set\" ]; then %3\n"
                      "elif [ -f \"$stored\" ]; then cat \"$stored\"; echo\n"
                      "else echo '%4'; fi\n")
                      .arg(SettingsFolder(), listingPath,
                           keeping == Keeping::Keeps
                               ? QStringLiteral("printf '%s' \"$value\" > \"$stored\"")
                               : QStringLiteral(":"),
                           kUnsetXfceValue);
        WriteScript(QStringLiteral("xfconf-query"), script);
    }

    // What a keeping stand-in holds for an Xfce property, as if set before.
    void SetXfceProperty(const QString& property, const QString& value) const
    {
        QFile file(SettingsFolder() + u'/' + QString(property).replace(u'/', u'_'));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(value.toUtf8());
    }

    QStringList SearchPath() const { return {folder_.path()}; }
    QString Folder() const { return folder_.path(); }

    // Every call of every stand-in so far, in order.
    QStringList Calls() const
    {
        QFile log(LogPath());
        if (!log.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(log.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

private:
    QString LogPath() const { return folder_.filePath(QStringLiteral("calls.log")); }
    QString SettingsFolder() const
    {
        QDir(folder_.path()).mkpath(QStringLiteral("settings"));
        return folder_.filePath(QStringLiteral("settings"));
    }

    // The first lines of a stand-in: it records its call.
    QString Logging(const QString& name) const
    {
        return QStringLiteral(
                   "#!/bin/sh\n"
                   "{ printf '%s' '%1'; for a in \"$@\"; do printf '|%s' \"$a\"; done; echo; } "
                   ">> '%2'\n")
            .arg(name, LogPath());
    }

    void WriteScript(const QString& name, const QString& script) const
    {
        QFile file(folder_.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(script.toUtf8());
        file.close();
        EXPECT_TRUE(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }

    QTemporaryDir folder_;
};

}  // namespace desktop_test
