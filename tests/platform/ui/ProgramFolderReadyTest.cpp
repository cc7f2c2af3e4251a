/*
 * Checks that a program folder is made ready before use and that a failure is told to the user.
 * The responder collects the message box requests, so it has to exist before a folder is tried.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/ui/MessageBox.h"
#include "platform/ui/ProgramFolderReady.h"
#include "tests/support/ui/ScopedMessageBoxResponder.h"

namespace {

constexpr auto Given = ProgramFolderKind::Given;
constexpr auto UserData = ProgramFolderKind::UserData;

TEST(ProgramFolderReady, AUsableFolderAsksNothing)
{
    QTemporaryDir home;
    const std::string folder = home.filePath(QStringLiteral("share/dovrin/")).toStdString();
    const ScopedMessageBoxResponder boxes;
    EXPECT_TRUE(MakeProgramFolderReady(ResolvedProgramFolder{folder, UserData, ""}));
    EXPECT_TRUE(QDir(home.filePath(QStringLiteral("share/dovrin/Media/Stills"))).exists());
    // A given folder passes though nothing here has made it, while the user data folder above is
    // created together with its subfolders.
    EXPECT_TRUE(MakeProgramFolderReady(ResolvedProgramFolder{"/nowhere/", Given, ""}));
    EXPECT_TRUE(boxes.Requests().empty());
}

TEST(ProgramFolderReady, WithoutAFolderAMessageBoxSaysWhy)
{
    QTemporaryDir home;
    // Opening creates an empty file named share, and no folder can be made below a file.
    QFile(home.filePath(QStringLiteral("share"))).open(QIODevice::WriteOnly);  // not a folder
    const std::string unmakeable = home.filePath(QStringLiteral("share/dovrin/")).toStdString();
    const ScopedMessageBoxResponder boxes;
    EXPECT_FALSE(MakeProgramFolderReady(std::nullopt));
    EXPECT_FALSE(MakeProgramFolderReady(ResolvedProgramFolder{unmakeable, UserData, ""}));
    // The requests are kept in the order of the calls; the count must hold before they are read by
    // index.
    ASSERT_EQ(boxes.Requests().size(), 2u);
    EXPECT_TRUE(boxes.Requests()[0].text.contains(QStringLiteral("HOME")));
    EXPECT_TRUE(boxes.Requests()[1].text.contains(QString::fromStdString(unmakeable)));
    for (const MessageBoxRequest& request : boxes.Requests()) {
        EXPECT_EQ(request.icon, MessageBoxIcon::Error);
        EXPECT_EQ(request.buttons, MessageBoxButtons::Ok);
    }
}

}  // namespace
