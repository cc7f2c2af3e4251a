/*
 * Drives the Options window's ADD and DOWNLOAD buttons and checks what follows in the picture box,
 * the allocations, the preview and the message boxes. A test opens the window, sets chosenPack_
 * and, for a program pack, packProgram_, then calls PressAdd(). The file dialog seam answers with
 * the path, and the process seam records the request and runs packProgram_, whose new stills the
 * window must then show. An archive pack takes the same click but must leave the process seam
 * unused.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QUrl>
#include <functional>
#include <string>
#include <vector>

#include "calendar/core/packs/ArchivePackWriter.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/ProcessWait.h"
#include "platform/ui/ShellOpen.h"
#include "resources/Resources.h"
#include "tests/calendar/ui/options/OptionsDialogFixture.h"
#include "tests/support/ui/ScopedShellRecorder.h"

using namespace options_test;

namespace {

// The Options window with its file dialog and program starts answered by the test: the chosen
// file is `chosenPack_` (empty: Cancel), and a "started" pack program runs `packProgram_`, which
// stands for what a real pack does to the Stills folder.
class OptionsDialogPacksTest : public OptionsDialogTest {
protected:
    // Has to end in a separator, because PackPath() and the archive test append bare file names to
    // it.
    std::string Packs() const { return folder_.Folders().packs; }
    QString PackPath(const std::string& name) const { return QString::fromStdString(Packs() + name); }

    // A pack program in the Packs folder (the seam stands in for running it); its path.
    QString MakePackProgram(const std::string& name, bool executable = true)
    {
        // QFile creates a missing file but not a missing folder, so the folder has to come first.
        QDir().mkpath(QString::fromStdString(Packs()));
        QFile pack(PackPath(name));
        pack.open(QIODevice::WriteOnly);
        pack.write("#!/bin/sh\n");
        // The owner's execute bit is all that differs between a pack that starts and the "not a
        // program" case.
        pack.setPermissions(executable ? QFile::ReadOwner | QFile::ExeOwner : QFile::ReadOwner);
        return pack.fileName();
    }

    // Presses ADD as the user does; the calendar's data tells how often its stills changed.
    void PressAdd()
    {
        // Listening begins before the click so that no change is missed. rescans_ adds up over
        // presses, so a test that presses repeatedly sets it back to 0 itself.
        const CalendarData::Subscription counting = data_.Listen([this](const DataChange& change) {
            if (change.stills) ++rescans_;
        });
        FindControl<QAbstractButton>(*dialog_, CalendarIds::kAddPackButton)->click();
    }

    std::vector<std::string> BoxTitles()
    {
        // The titles keep the order of the box, so comparing the result checks the sorting as well
        // as the contents.
        std::vector<std::string> titles;
        for (int i = 0; i < Box().count(); ++i) titles.push_back(Box().itemText(i).toStdString());
        return titles;
    }

    QString chosenPack_;
    std::function<void()> packProgram_ = [] {};
    std::vector<ProcessRunRequest> started_;
    int rescans_ = 0;
    // Both seams read the members when they are called, so a test may set them after the window
    // has opened. They are declared after those members and so destroyed before them.
    ScopedSeam<FileDialogSeam> fileDialog_{[this](const FileDialogRequest&) { return chosenPack_; }};
    ScopedSeam<ProcessRunSeam> processes_{[this](const ProcessRunRequest& request) {
        // Recorded before the program runs, so the request is there whatever packProgram_ does.
        started_.push_back(request);
        packProgram_();
        return ProcessRunResult{true, {}, 0, false};
    }};
};

using std::vector;
using Titles = vector<std::string>;

// A file that cannot be opened gives an empty array, just as an empty file does.
QByteArray ReadBytes(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

TEST_F(OptionsDialogPacksTest, APackMakesAnEmptyCollectionUsableWithTheFirstTitleSelected)
{
    // Opened before any still exists: the box and the allocate button are disabled, while the two
    // ways to get pictures stay enabled.
    COptionsDialog& dialog = OpenOn(2001, 3, 10);
    ASSERT_FALSE(Box().isEnabled());
    ASSERT_FALSE(Button().isEnabled());
    EXPECT_TRUE(FindControl(dialog, CalendarIds::kAddPackButton)->isEnabled());
    EXPECT_TRUE(FindControl(dialog, CalendarIds::kDownloadButton)->isEnabled());

    chosenPack_ = MakePackProgram("Dovrin-Fruit.run");
    packProgram_ = [this] {
        // Added in the order "Pear", "apple" but expected as "apple", "Pear". A plain byte
        // comparison would put "P" (80) before "a" (97), so the box has to sort without regard to
        // case.
        AddStill(UnallocatedStillName("Pear"), Qt::green);
        AddStill(UnallocatedStillName("apple"), Qt::red);
    };
    PressAdd();

    ASSERT_EQ(started_.size(), 1u);
    EXPECT_EQ(started_[0].program, chosenPack_);
    EXPECT_EQ(started_[0].workingFolder, QString::fromStdString(Packs()));
    // Two files arrived, yet the stills changed once: they are read after the program has ended,
    // not file by file.
    EXPECT_EQ(rescans_, 1);
    EXPECT_EQ(BoxTitles(), (Titles{"apple", "Pear"}));
    EXPECT_TRUE(Box().isEnabled());
    EXPECT_TRUE(Button().isEnabled());
    EXPECT_EQ(Box().currentText(), "apple");
    EXPECT_EQ(dialog.SelectedTitle(), "apple");
    EXPECT_EQ(dialog.PreviewedTitle(), "apple");
    EXPECT_FALSE(dialog.PreviewPanel().IsEmpty());
    EXPECT_EQ(dialog.AllocateLabelBitmap(), CalendarIds::kAllocateLabelBitmap);
    EXPECT_TRUE(boxes_.Requests().empty());
}

TEST_F(OptionsDialogPacksTest, APackThatIsCancelledRefusedOrNotStartedChangesNothing)
{
    struct Case {
        const char* what;
        std::string chosen;  // empty: Cancel
        bool executable;
        QString message;     // the beginning of the one box shown; empty: none
    };
    // The second case is executable and the third has the accepted prefix, so each is turned down
    // for one reason alone.
    const vector<Case> cases = {
        {"cancelled", "", true, {}},
        {"prefix in other letter case", "dovrin-Fruit.run", true,
         LoadStringResource(CalendarIds::kNotAPackString)},
        {"not a program", "Dovrin-Fruit.run", false,
         "The image pack \"" + PackPath("Dovrin-Fruit.run") + "\" could not be started."},
    };
    AddStill(UnallocatedStillName("Sun"));
    AddStill(UnallocatedStillName("Moon"));
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        // The window of the previous case goes first, so that its selection cannot pass for the
        // one checked here.
        dialog_.reset();
        COptionsDialog& dialog = OpenOn(2001, 3, 10);
        // "Moon" is the first title. Were the window to select afresh after a refused pack, it
        // would show "Moon" instead of "Sun".
        Choose("Sun");
        // boxes_ collects over all cases, so the boxes of this case are the difference. started_
        // is not reset either, because it has to stay empty throughout.
        const size_t boxesBefore = boxes_.Requests().size();
        chosenPack_ =
            test.chosen.empty() ? QString() : MakePackProgram(test.chosen, test.executable);
        // Would bring a third still if the pack were run after all, which the title list and the
        // count of 2 below would show.
        packProgram_ = [this] { AddStill(UnallocatedStillName("Pear")); };
        rescans_ = 0;
        PressAdd();

        const size_t shown = boxes_.Requests().size() - boxesBefore;
        EXPECT_EQ(shown, test.message.isEmpty() ? 0u : 1u);
        // Calling back() on an empty list is undefined, so the text is read only when a box was
        // shown.
        if (shown == 1) {
            EXPECT_TRUE(boxes_.Requests().back().text.startsWith(test.message));
        }
        EXPECT_EQ(rescans_, 0);
        EXPECT_TRUE(started_.empty());
        EXPECT_EQ(BoxTitles(), (Titles{"Moon", "Sun"}));
        EXPECT_EQ(dialog.SelectedTitle(), "Sun");
        EXPECT_EQ(data_.Stills().Count(), 2u);
    }
}

TEST_F(OptionsDialogPacksTest, APackSelectsTheAllocationItsNamesCarryForTheDateAndDrawsTheOthers)
{
    AddStill(UnallocatedStillName("Sun"));
    COptionsDialog& dialog = OpenOn(2001, 3, 10);
    Choose("Sun");
    chosenPack_ = MakePackProgram("Dovrin-Coast.run");
    packProgram_ = [this] {
        // "Harbour" carries the open date and "Dunes" another day. "Dunes" sorts first, so
        // "Harbour" being selected shows that the date decides and not the order.
        AddStill(DayStillName("Harbour", 2001, 3, 10), Qt::blue);
        AddStill(DayStillName("Dunes", 2001, 3, 20), Qt::yellow);
    };
    PressAdd();

    EXPECT_EQ(rescans_, 1);
    EXPECT_EQ(BoxTitles(), (Titles{"Dunes", "Harbour", "Sun"}));
    EXPECT_NE(Allocations().FindAllocation(Date(2001, 3, 10), kDay), nullptr);
    EXPECT_NE(Allocations().FindAllocation(Date(2001, 3, 20), kDay), nullptr);
    EXPECT_EQ(dialog.SelectedTitle(), "Harbour");
    EXPECT_EQ(Box().currentText(), "Harbour");
    EXPECT_EQ(dialog.PreviewedTitle(), "Harbour");
    // The date has an allocation now, so the button offers to clear it.
    EXPECT_EQ(dialog.AllocateLabelBitmap(), CalendarIds::kClearLabelBitmap);
    EXPECT_EQ(dialog.Mode(), kDay);
    EXPECT_EQ(dialog.CurrentDate(), Date(2001, 3, 10));
    // The compact grid puts the 1st in cell 0.
    EXPECT_EQ(dialog.CellTitles()[20 - 1], (Titles{"Dunes"}));
    EXPECT_EQ(dialog.CellTitles()[10 - 1], (Titles{"Harbour"}));
}

TEST_F(OptionsDialogPacksTest, WithoutAnAllocationForTheDateThePackLeavesTheModeAndSelectsTheFirstTitle)
{
    AddStill(UnallocatedStillName("Sun"));
    COptionsDialog& dialog = OpenOn(2001, 3, 10);
    Choose("Sun");
    // Month differs from the Day mode the window opens in here, so a mode reset by the pack would
    // be noticed.
    ClickPeriod(CalendarIds::kMonthRadio);
    chosenPack_ = MakePackProgram("Dovrin-Fruit.run");
    packProgram_ = [this] { AddStill(UnallocatedStillName("apple"), Qt::red); };
    PressAdd();

    EXPECT_EQ(BoxTitles(), (Titles{"apple", "Sun"}));
    // "apple" sorts before "Sun", so the earlier choice of "Sun" gives way to the new first title.
    EXPECT_EQ(dialog.SelectedTitle(), "apple");
    EXPECT_EQ(dialog.PreviewedTitle(), "apple");
    EXPECT_EQ(dialog.Mode(), kMonth);
    EXPECT_EQ(dialog.AllocateLabelBitmap(), CalendarIds::kAllocateLabelBitmap);
}

// The whole way of an archive pack: unpacked by the calendar, its titles in the box and the
// allocation it carries in the list; a picture of the same name already there stays as it was.
TEST_F(OptionsDialogPacksTest, AnArchivePackIsUnpackedIntoStillsAndItsPicturesTakenIn)
{
    // The same file name is used in the Stills folder and in the pack, which makes the clash.
    const std::string kept = UnallocatedStillName("Sun");
    AddStill(kept, Qt::red);
    // Read before the press. The existing picture is red and the one in the pack green, so
    // overwriting it would change the bytes.
    const QByteArray keptBytes = ReadBytes(Stills() + kept);
    OpenOn(2001, 3, 10);

    const QString scratch = QString::fromStdString(Packs());
    QDir().mkpath(scratch);
    vector<PackMember> members;
    for (const auto& [name, colour] : {std::pair{DayStillName("Harbour", 2001, 3, 12), Qt::blue},
                                      std::pair{kept, Qt::green}}) {
        // Numbered by the members so far: source-0, then source-1.
        const std::string source = Packs() + "source-" + std::to_string(members.size());
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(colour);
        // The source name has no extension from which Qt could tell the format, so it is named
        // here.
        ASSERT_TRUE(image.save(QString::fromStdString(source), "JPG"));
        members.push_back({name, source});
    }
    chosenPack_ = PackPath("Dovrin-Coast.tar.gz");
    // An empty string means success; otherwise the returned text appears in the failure output.
    ASSERT_EQ(WriteArchivePack(chosenPack_.toStdString(), members), "");
    PressAdd();

    EXPECT_TRUE(started_.empty());
    EXPECT_EQ(rescans_, 1);
    EXPECT_EQ(BoxTitles(), (Titles{"Harbour", "Sun"}));
    EXPECT_NE(Allocations().FindAllocation(Date(2001, 3, 12), kDay), nullptr);
    EXPECT_EQ(ReadBytes(Stills() + kept), keptBytes);
    // The picture that was there already is named in the summary.
    ASSERT_EQ(boxes_.Requests().size(), 1u);
    const std::string summary = boxes_.Requests()[0].text.toStdString();
    // "Harbour" is new and "Sun" was there already, so one picture of the two is taken in and one
    // is left out.
    EXPECT_NE(summary.find("1 of the 2 pictures"), std::string::npos) << summary;
    EXPECT_NE(summary.find("\"Sun\": a picture of this name"), std::string::npos) << summary;
}

TEST_F(OptionsDialogPacksTest, DownloadOpensThePacksPageFromThePacksFolderAndReportsNothing)
{
    COptionsDialog& dialog = OpenOn(2001, 3, 10);
    // In place before the click. It answers that there is no opener, and even then no message box
    // may appear.
    const ScopedShellRecorder shell(ShellOpenResult::NoOpener, false);
    FindControl<QAbstractButton>(dialog, CalendarIds::kDownloadButton)->click();

    ASSERT_EQ(shell.Opened().size(), 1u);
    EXPECT_EQ(shell.Opened()[0].target, PackDownloadAddress());
    EXPECT_EQ(shell.Opened()[0].workingFolder, QString::fromStdString(Packs()));
    EXPECT_TRUE(boxes_.Requests().empty());
    EXPECT_TRUE(started_.empty());
}

TEST(PackDownloadAddress, IsTheSitesHostWithThePacksPage)
{
    const QUrl site(ProductWebSiteAddress());
    const QUrl page(PackDownloadAddress());
    // Compared with ProductWebSiteHost() rather than site.host(): QUrl reads an address without a
    // scheme as a path and leaves its host empty.
    EXPECT_EQ(page.host(), ProductWebSiteHost());
    EXPECT_EQ(page.path(), "/member_archive.htm");
    // The page follows the scheme of the site's address and falls back to https when that has
    // none.
    EXPECT_EQ(page.scheme(), site.scheme().isEmpty() ? "https" : site.scheme());
}
