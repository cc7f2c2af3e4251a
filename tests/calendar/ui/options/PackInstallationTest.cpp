/*
 * Drives InstallPack and ChoosePackFile against a temporary folder tree and checks the returned
 * outcome, the message boxes, the program starts and what lands in Stills. Seams stand in for the
 * file dialog and the process start: they record each request and hand back an answer the test has
 * set. Packs named .run or .exe go to the process seam, while .zip, .tar.gz and .tar.xz packs are
 * unpacked directly. Recorded boxes and runs pile up for the length of a test, so later installs
 * are judged by index or by the difference in count.
 */
#include <gtest/gtest.h>

#include <QMetaObject>
#include <QProgressDialog>
#include <QPushButton>
#include <QWidget>
#include <vector>

#include "calendar/ui/options/PackInstallation.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ProcessWait.h"
#include "resources/ResourceIds.h"
#include "resources/Resources.h"
#include "tests/calendar/core/packs/PackTestSupport.h"
#include "tests/support/ui/ScopedMessageBoxResponder.h"
#include "tests/support/ui/WidgetTestSupport.h"

using namespace pack_test;

namespace {

QString Q(const fs::path& path) { return QString::fromStdString(path.string()); }

// A program folder's Packs and Stills, the window that asks, and every message box and program
// start recorded: no real program runs.
class PackInstallationTest : public ::testing::Test {
protected:
    // The member initialisers have already set both paths when this body runs. Stills starts out
    // empty, which the tests that expect no picture rely on.
    PackInstallationTest()
    {
        fs::create_directories(packs);
        fs::create_directories(stills);
        window.resize(200, 100);
    }

    // Leaves out the optional progress callback, so a test that has to act in the middle of an
    // install calls InstallPack itself.
    PackInstallOutcome Install(const fs::path& pack)
    {
        return InstallPack(&window, Q(pack), {Q(packs), Q(stills)});
    }

    // fs::permissions replaces the whole mode by default, so passing false leaves a file that can
    // be read but has no execute bit. The mode is set after the write, because a file that is
    // already read-only could refuse it.
    fs::path MakeProgram(const fs::path& path, bool executable = true)
    {
        fs::create_directories(path.parent_path());
        WriteFile(path, "#!/bin/sh\n");
        fs::permissions(path, executable ? fs::perms::owner_all : fs::perms::owner_read);
        return path;
    }

    // Must stay ahead of packs and stills: members are initialised in order of declaration, and
    // both paths are built from this one.
    TempFolder root{::testing::UnitTest::GetInstance()->current_test_info()->name()};
    fs::path packs = root.Path() / "Media" / "Packs";
    fs::path stills = root.Path() / "Media" / "Stills";
    QWidget window;
    ScopedMessageBoxResponder boxes;
    std::vector<ProcessRunRequest> runs;
    ProcessRunResult runAnswer{true, {}, 0, false};
    // Reads runAnswer at the time of the call, so a test may change the answer between two
    // installs. Declared after runs and runAnswer, it is destroyed before them and the lambda
    // never outlives what it uses.
    ScopedSeam<ProcessRunSeam> processes{[this](const ProcessRunRequest& request) {
        runs.push_back(request);
        return runAnswer;
    }};
};

}  // namespace

TEST_F(PackInstallationTest, TheDialogAsksIn57355FromThePacksFolderForBothFormsAndAllFiles)
{
    std::vector<FileDialogRequest> asked;
    ScopedSeam<FileDialogSeam> dialog([&](const FileDialogRequest& request) {
        asked.push_back(request);
        return QString();  // Cancel
    });
    EXPECT_TRUE(ChoosePackFile(&window, Q(packs)).isEmpty());
    ASSERT_EQ(asked.size(), 1u);
    // Compared with the resource and then with the literal text: the first check ties the title to
    // its id, the second pins the wording.
    EXPECT_EQ(asked[0].title, LoadStringResource(CalendarIds::kPackDialogTitleString));
    EXPECT_EQ(asked[0].title, "Please select a Dovrin image file.");
    EXPECT_EQ(asked[0].startFolder, Q(packs));
    // The patterns are searched as substrings, so the catch-all keeps its parentheses; a bare star
    // would already be found in "*.zip".
    for (const char* pattern : {"(Dovrin*)", "*.tar.gz", "*.tar.xz", "*.zip", "*.run", "(*)"})
        EXPECT_TRUE(asked[0].filter.contains(pattern)) << pattern;
    EXPECT_TRUE(boxes.Requests().empty());
}

TEST_F(PackInstallationTest, ANameWithoutThePrefixInItsExactCaseIsRefusedWith57356)
{
    // Two names differ from the prefix only in case and the third lacks it. All are real
    // executable files, so the refusal can only come from the name.
    for (const char* name : {"dovrin-Autumn.run", "DOVRIN-Autumn.tar.gz", "Autumn.run"}) {
        const fs::path pack = MakeProgram(packs / name);
        EXPECT_EQ(Install(pack), PackInstallOutcome::NotAPack) << name;
    }
    EXPECT_EQ(Install(MakeProgram(root.Path() / "Dovrin" / "autumn.run")),
              PackInstallOutcome::NotAPack);  // the folder's name does not count
    ASSERT_EQ(boxes.Requests().size(), 4u);
    for (const MessageBoxRequest& box : boxes.Requests()) {
        EXPECT_EQ(box.text, "This is not a Dovrin image file.");
        EXPECT_EQ(box.icon, MessageBoxIcon::Information);
    }
    EXPECT_TRUE(runs.empty());
    EXPECT_TRUE(Names(stills).empty());
}

TEST_F(PackInstallationTest, AProgramPackAnywhereIsStartedWithThePacksFolderAsWorkingFolder)
{
    // Lies outside Packs on purpose: the working folder expected below then differs from the
    // pack's own folder, and a mix-up of the two would show.
    const fs::path pack = MakeProgram(root.Path() / "Downloads" / "Dovrin-Autumn.exe");
    EXPECT_EQ(Install(pack), PackInstallOutcome::Installed);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].program, Q(pack));
    EXPECT_EQ(runs[0].workingFolder, Q(packs));
    EXPECT_TRUE(boxes.Requests().empty());

    runAnswer.exitCode = 1;  // whatever the program ends with, its pictures are taken in
    EXPECT_EQ(Install(pack), PackInstallOutcome::Installed);
}

TEST_F(PackInstallationTest, APackThatCannotBeStartedSaysWhichFileAndWhy)
{
    // The field tried tells whether the install gets as far as the process seam or stops at a
    // check before it.
    struct Case {
        fs::path pack;
        const char* reason;
        bool tried;
    };
    const Case cases[] = {
        {packs / "Dovrin-Gone.run", "does not exist", false},
        {MakeProgram(packs / "Dovrin-Plain.run", false), "permission to execute", false},
        {MakeProgram(packs / "Dovrin-Text.run"), "Exec format error", true},
    };
    // Only the third case receives this answer. The reasons for the missing file and the file
    // without execute permission must be found before any start is attempted.
    runAnswer = {false, "Exec format error", 0, false};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pack.string());
        // Both lists keep the entries of earlier cases, so each case is measured by how much they
        // grow: one box every time, and one run only for the last case.
        const std::size_t runsBefore = runs.size(), boxesBefore = boxes.Requests().size();
        EXPECT_EQ(Install(c.pack), PackInstallOutcome::NotStarted);
        EXPECT_EQ(runs.size() - runsBefore, c.tried ? 1u : 0u);
        ASSERT_EQ(boxes.Requests().size(), boxesBefore + 1);
        const QString text = boxes.Requests().back().text;
        EXPECT_TRUE(text.contains(Q(c.pack))) << text.toStdString();
        EXPECT_TRUE(text.contains(c.reason)) << text.toStdString();
    }
    EXPECT_TRUE(Names(stills).empty());
}

TEST_F(PackInstallationTest, AnArchivePackIsUnpackedWithoutRunningAnythingAndRefusalsAreSummed)
{
    const std::string autumn = "^Autumn^^^3^0", winter = "^Winter^^^3^0";
    const std::string clean = packs / "Dovrin-Clean.zip";
    ArchiveBuilder(clean, Form::Zip).File(autumn, "autumn").Close();
    EXPECT_EQ(Install(clean), PackInstallOutcome::Installed);
    EXPECT_TRUE(boxes.Requests().empty());
    EXPECT_EQ(Snapshot(stills), (std::map<std::string, std::string>{{autumn, "autumn"}}));

    // One new picture, one whose name is taken but whose content differs, and one that climbs out
    // of Stills: 1 of 3 goes in, and that is enough for Installed.
    const std::string mixed = packs / "Dovrin-Mixed.tar.gz";
    ArchiveBuilder(mixed, Form::TarGz)
        .File(winter, "winter")
        .File(autumn, "another autumn")
        .File("../" + winter, "up")
        .Close();
    EXPECT_EQ(Install(mixed), PackInstallOutcome::Installed);
    ASSERT_EQ(boxes.Requests().size(), 1u);
    const QString summary = boxes.Requests()[0].text;
    for (const char* part : {"1 of the 3 pictures", "\"Dovrin-Mixed.tar.gz\"", "Not installed:",
                             "\"Autumn\": a picture of this name is there already",
                             "../^Winter^^^3^0: a path outside the Stills folder"})
        EXPECT_TRUE(summary.contains(part)) << part << "\n" << summary.toStdString();
    EXPECT_EQ(boxes.Requests()[0].icon, MessageBoxIcon::Warning);

    // Nothing new: said plainly, as information.
    EXPECT_EQ(Install(clean), PackInstallOutcome::NothingInstalled);
    ASSERT_EQ(boxes.Requests().size(), 2u);
    EXPECT_TRUE(boxes.Requests()[1].text.contains("are in the collection already"))
        << boxes.Requests()[1].text.toStdString();
    EXPECT_EQ(boxes.Requests()[1].icon, MessageBoxIcon::Information);

    // The name passes the prefix check and has an archive ending, so the failure comes from
    // reading the content.
    const fs::path fake = packs / "Dovrin-Fake.tar.xz";
    WriteFile(fake, "not an archive");
    EXPECT_EQ(Install(fake), PackInstallOutcome::NothingInstalled);
    ASSERT_EQ(boxes.Requests().size(), 3u);
    EXPECT_TRUE(boxes.Requests()[2].text.contains("was not installed"));
    EXPECT_TRUE(runs.empty());
    // Autumn still holds "autumn" and not "another autumn": a picture already there is not
    // overwritten.
    EXPECT_EQ(Snapshot(stills),
              (std::map<std::string, std::string>{{autumn, "autumn"}, {winter, "winter"}}));
}

// The Cancel of the progress window is pressed as the third picture is about to be read: the
// two installed stay, nothing more is written, and the summary says so.
TEST_F(PackInstallationTest, TheProgressWindowsCancelStopsAfterThePictureInHandAndKeepsTheRest)
{
    const std::string pack = packs / "Dovrin-Five.tar.gz";
    {
        ArchiveBuilder builder(pack, Form::TarGz);
        for (int i = 1; i <= 5; ++i) builder.File("^Picture " + std::to_string(i) + "^^^3^0", "p");
        builder.Close();
    }
    QString labelAfterCancel;
    // Starts as true so that the check for a disabled button fails if the callback never reaches
    // the click.
    bool buttonEnabledAfterCancel = true;
    const auto pressCancel = [&](const ArchivePackProgress& progress) {
        // With two members done, the third is next, so pictures 1 and 2 are the ones that must
        // remain.
        if (progress.membersDone != 2) return;
        // Runs the click on the window's thread and waits for it, so the cancel is in place before
        // reading goes on. The progress callback must therefore come from another thread, as a
        // blocking queued call to its own thread would deadlock, and the window's thread must keep
        // handling events during InstallPack.
        QMetaObject::invokeMethod(
            &window,
            [&] {
                auto* const dialog = window.findChild<QProgressDialog*>();
                ASSERT_NE(dialog, nullptr);
                auto* const cancel = dialog->findChild<QPushButton*>();
                ASSERT_NE(cancel, nullptr);
                EXPECT_EQ(cancel->text(), "Cancel");
                // As a click from the window system would come, through the filter that keeps
                // input from every other window during the install.
                Click(cancel, cancel->rect().center());
                // Read here, straight after the click, because the dialog no longer exists once
                // InstallPack has returned.
                labelAfterCancel = dialog->labelText();
                buttonEnabledAfterCancel = cancel->isEnabled();
            },
            Qt::BlockingQueuedConnection);
    };

    // A cancelled install still counts as Installed when pictures went in before the cancel; the
    // message box is what tells the user about it.
    EXPECT_EQ(InstallPack(&window, Q(pack), {Q(packs), Q(stills)}, pressCancel),
              PackInstallOutcome::Installed);

    EXPECT_EQ(labelAfterCancel,
              "Cancelling the install of Dovrin-Five.tar.gz after the picture in hand...");
    EXPECT_FALSE(buttonEnabledAfterCancel);
    EXPECT_EQ(Snapshot(stills), (std::map<std::string, std::string>{{"^Picture 1^^^3^0", "p"},
                                                                     {"^Picture 2^^^3^0", "p"}}));
    ASSERT_EQ(boxes.Requests().size(), 1u);
    EXPECT_EQ(boxes.Requests()[0].text,
              "The install of the image pack \"Dovrin-Five.tar.gz\" was cancelled. 2 pictures were "
              "installed before, and they stay.");
    EXPECT_EQ(boxes.Requests()[0].icon, MessageBoxIcon::Warning);
    EXPECT_EQ(window.findChild<QProgressDialog*>(), nullptr) << "the progress window is gone";
}
