#pragma once

// A program folder with one still for the desktop background service, stand-in tools on a search
// path of the test's own, and the clock pinned to 15 January 2026, 09:30:00 UTC, so that every
// copy is named dovrin-20260115-093000.jpg.

#include <gtest/gtest.h>

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <optional>

#include "platform/base/SecondsTime.h"
#include "platform/desktop/DesktopBackground.h"
#include "tests/platform/desktop/StandInTools.h"
#include "tests/support/CoreTestApplication.h"
#include "tests/support/core/ScopedClockOverride.h"

namespace desktop_test {

// A picture with every byte value in it, so that a copy that is not byte for byte shows.
inline QByteArray PictureBytes()
{
    QByteArray bytes("\xff\xd8\xff\xe0", 4);
    for (int i = 0; i < 70000; ++i) bytes.append(static_cast<char>((i * 7) % 256));
    return bytes + QByteArray("\xff\xd9", 2);
}

inline QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

// The backdrops xfconf-query lists: two monitors, the first with two workspaces, among
// properties that are not pictures.
inline const QString kXfceListing =
    QStringLiteral("/backdrop/screen0/monitorHDMI-1/workspace0/color-style\n"
                   "/backdrop/screen0/monitorHDMI-1/workspace0/last-image\n"
                   "/backdrop/screen0/monitorHDMI-1/workspace1/last-image\n"
                   "/backdrop/screen0/monitor0/image-path\n"
                   "/backdrop/screen0/monitoreDP-1/workspace0/last-image\n"
                   "/backdrop/single-workspace-mode\n");

// Every tool a desktop may have, the settings tools keeping what they are told.
inline void AddEveryTool(const StandInTools& tools)
{
    for (const char* name : {"plasma-apply-wallpaperimage", "swaymsg", "feh"}) {
        tools.Add({QString::fromLatin1(name)});
    }
    tools.AddGsettings(Keeping::Keeps);
    tools.AddXfconfQuery(Keeping::Keeps, kXfceListing);
}

// The calls that change a setting (not those that list or read one back).
inline QStringList Changes(const QStringList& calls)
{
    QStringList changes;
    for (const QString& call : calls) {
        const bool reads = call.startsWith(QStringLiteral("gsettings|get|")) ||
                           call.endsWith(QStringLiteral("|-l")) ||
                           (call.startsWith(QStringLiteral("xfconf-query|")) &&
                            !call.contains(QStringLiteral("|-s|")));
        if (!reads) changes << call;
    }
    return changes;
}

// The ids of the ways that failed, in the order they were tried.
inline QStringList FailedWays(const DesktopBackgroundResult& result)
{
    QStringList ids;
    for (const WayFailure& failure : result.failures) ids << failure.id;
    return ids;
}

class DesktopBackgroundTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir(folder_.path()).mkpath(QStringLiteral("Media/Stills")));
        ASSERT_TRUE(WriteFile(Still(), PictureBytes()));
        environment_.searchPath = tools_.SearchPath();
    }

    QString Still() const
    {
        return folder_.filePath(QStringLiteral("Media/Stills/^Harbour^boats^^3^0"));
    }
    QString CopyFolder() const { return folder_.filePath(QStringLiteral("background")); }
    QString CopyPath() const
    {
        return CopyFolder() + QStringLiteral("/dovrin-20260115-093000.jpg");
    }
    QStringList FilesInCopyFolder() const
    {
        return QDir(CopyFolder()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    // Earlier copies in the copy folder, each holding "old".
    void AddEarlierCopies(const QStringList& names) const
    {
        ASSERT_TRUE(QDir().mkpath(CopyFolder()));
        for (const QString& name : names) ASSERT_TRUE(WriteFile(CopyFolder() + u'/' + name, "old"));
    }

    DesktopBackgroundResult Set(const QString& copyFolder = {}, const QString& parentWindow = {})
    {
        std::optional<DesktopBackgroundResult> answer;
        QEventLoop loop;
        QObject context;
        SetDesktopBackground({Still(), copyFolder.isEmpty() ? CopyFolder() : copyFolder,
                              parentWindow},
                             environment_, &context, [&](const DesktopBackgroundResult& result) {
                                 answer = result;
                                 loop.quit();
                             });
        EXPECT_FALSE(answer.has_value()) << "answered before the call returned";
        if (!answer) {
            QTimer::singleShot(60000, &loop, &QEventLoop::quit);  // a guard, not a wait
            loop.exec();
        }
        if (!answer) ADD_FAILURE() << "no answer";
        return answer.value_or(DesktopBackgroundResult{});
    }

    QTemporaryDir folder_;
    StandInTools tools_;
    DesktopEnvironment environment_;
    ScopedClockOverride clock_{SecondsFromLocal(2026, 1, 15, 9, 30).value()};
};

}  // namespace desktop_test
