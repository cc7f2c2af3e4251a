#pragma once

// Stand-ins for the desktops' settings tools in a folder of their own, which the test gives as
// the search path: each records the arguments it was given, one call a line as
// "tool|argument|argument...", can print what the real tool would (xfconf-query's listing), and
// ends with the status the test chooses.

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
        QString script = QStringLiteral(
            "#!/bin/sh\n"
            "{ printf '%s' '%1'; for a in \"$@\"; do printf '|%s' \"$a\"; done; echo; } >> '%2'\n"
            "cat '%3'\n")
                             .arg(tool.name, LogPath(), outputPath);
        if (!tool.failWhenArgument.isEmpty()) {
            script += QStringLiteral("for a in \"$@\"; do [ \"$a\" = '%1' ] && "
                                     "{ echo 'no such key' >&2; exit 1; }; done\n")
                          .arg(tool.failWhenArgument);
        }
        if (tool.status != 0) {
            script += QStringLiteral("echo '%1' >&2\n").arg(tool.complaint);
        }
        script += QStringLiteral("exit %1\n").arg(tool.status);
        QFile file(folder_.filePath(tool.name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(script.toUtf8());
        file.close();
        EXPECT_TRUE(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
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

    QTemporaryDir folder_;
};

}  // namespace desktop_test
