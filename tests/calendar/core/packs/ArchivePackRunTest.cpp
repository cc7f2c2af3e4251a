// An install as it runs: cancelled by the user, stopped by the room on the disk (blocks and
// inodes, not data bytes), cut off by a kill, and beside another install.

#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "calendar/core/packs/ArchivePackInstaller.h"
#include "calendar/core/packs/InstallFolder.h"
#include "platform/base/FileSync.h"
#include "platform/base/FreeSpace.h"
#include "tests/calendar/core/packs/InstallerTestSupport.h"

using namespace pack_test;

namespace {

// Picture(3) is "^Picture 3^^^3^0". MakePack and Pictures both take their names from here, so what
// goes into a pack and what is expected in Stills cannot drift apart.
std::string Picture(int i) { return "^Picture " + std::to_string(i) + "^^^3^0"; }

// A pack of `count` pictures named Picture(1) on, each holding its number.
void MakePack(const std::string& path, Form form, int count)
{
    ArchiveBuilder builder(path, form);
    // Numbers as contents show a picture that ended up under another one's name, which equal bytes
    // would hide.
    for (int i = 1; i <= count; ++i) builder.File(Picture(i), std::to_string(i));
    builder.Close();
}

// The pictures from first to last, both included, in the shape that Snapshot returns, so a whole
// folder can be compared at once. Pictures(1, 2) stands for the first two of a pack.
std::map<std::string, std::string> Pictures(int first, int last)
{
    std::map<std::string, std::string> pictures;
    for (int i = first; i <= last; ++i) pictures[Picture(i)] = std::to_string(i);
    return pictures;
}

struct FormCase {
    const char* packName;
    Form form;
};

// The three forms reach their pictures by different ways, so tests that must hold for all of them
// loop over this table. The name gives the pack the ending that belongs to its form.
const FormCase kForms[] = {
    {"Dovrin-Test.tar.gz", Form::TarGz},  // counted first
    {"Dovrin-Test.tar.xz", Form::TarXz},  // sized by its index
    {"Dovrin-Test.zip", Form::Zip},
};

}  // namespace

TEST(ArchivePackRun, ACancelStopsAfterThePictureInHandAndKeepsWhatWasInstalled)
{
    for (const FormCase& form : kForms) {
        SCOPED_TRACE(form.packName);
        PackFixture fixture;
        fixture.pack = fixture.root / form.packName;
        MakePack(fixture.pack, form.form, 5);
        // The progress callback sets this and the cancel callback reads it. A third report would
        // set it back to false, so the installer has to ask between the second picture and the
        // third.
        bool cancel = false;
        const ArchivePackSummary summary = InstallArchivePack(
            fixture.pack, fixture.stills.string(),
            [&cancel](const ArchivePackProgress& progress) { cancel = progress.membersDone == 2; },
            {}, [&cancel] { return cancel; });

        EXPECT_TRUE(summary.cancelled);
        EXPECT_FALSE(summary.complete);
        EXPECT_EQ(summary.refusal, PackRefusal::None);
        EXPECT_EQ(summary.detail, "The install was cancelled.");
        // In a .tar.xz the two pictures are still hidden when the cancel comes, so it must put
        // them in place just as the end of the pack would. The three not reached count neither as
        // installed nor as refused.
        EXPECT_EQ(summary.installedCount, 2u);
        EXPECT_EQ(summary.refusedCount, 0u);
        EXPECT_EQ(Snapshot(fixture.stills), Pictures(1, 2));
    }

    // A pack read through before the install is cancelled while it is read: nothing is written.
    PackFixture fixture;
    MakePack(fixture.pack, Form::TarGz, 5);
    // The cancel is there from the first question on. A .tar.gz is counted before it is installed,
    // so the install has to ask during that pass as well.
    const ArchivePackSummary summary =
        InstallArchivePack(fixture.pack, fixture.stills.string(), {}, {}, [] { return true; });
    EXPECT_TRUE(summary.cancelled);
    EXPECT_EQ(summary.installedCount, 0u);
    EXPECT_TRUE(Names(fixture.stills).empty());
}

// 1,000 pictures of one byte each take 1,000 blocks and 1,000 inodes, not 1,000 bytes.
TEST(ArchivePackRun, TheRoomOnTheDiskCountsWholeBlocksAndInodesAndKeepsTheReserves)
{
    struct Case {
        const char* description;
        // The values are the free bytes, the block size and the free inodes. No value in the last
        // place takes inodes out of the reckoning, which lets the first two cases test blocks
        // alone.
        FileSystemRoom room;
        PackRefusal refusal;
    };
    constexpr std::uint64_t kMiB = 1 << 20;
    // Each picture takes a 4 KiB block and a folder entry of 32 bytes: 1,000 of them take
    // 4,128,000 bytes; the install's own two folders take two more blocks and two inodes. With
    // the reserve of 32 MiB that is 35.9 MiB, and 1,000 inodes more are kept free.
    const Case cases[] = {
        {"blocks beyond the free bytes", {34 * kMiB, 4096, std::nullopt}, PackRefusal::NoSpace},
        {"blocks within the free bytes", {37 * kMiB, 4096, std::nullopt}, PackRefusal::None},
        {"more files than free inodes", {1024 * kMiB, 4096, 2001}, PackRefusal::NoSpace},
        {"as many files as free inodes", {1024 * kMiB, 4096, 2002}, PackRefusal::None},
    };
    // Getting thousands of files onto the disk takes seconds, and is another test's matter.
    const ScopedSeam<FileSyncSeam> noSync([](int) { return true; });
    for (const FormCase& form : kForms) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(form.packName) + ": " + c.description);
            PackFixture fixture;
            fixture.pack = fixture.root / form.packName;
            MakePack(fixture.pack, form.form, 1000);
            // The same answer is given for whatever folder is asked about, and it does not shrink
            // as pictures are written. The case therefore fixes the outcome, not the disk that the
            // test runs on.
            const ScopedSeam<FileSystemRoomSeam> room(
                [&c](const std::string&) { return std::optional<FileSystemRoom>(c.room); });

            const ArchivePackSummary summary = fixture.Install();

            EXPECT_EQ(summary.refusal, c.refusal) << summary.detail;
            // A refusal for want of room leaves no picture at all, in no form. The names are
            // counted as well, so a hidden folder left in Stills would show.
            EXPECT_EQ(summary.installedCount, c.refusal == PackRefusal::None ? 1000u : 0u);
            EXPECT_EQ(Names(fixture.stills).size(), c.refusal == PackRefusal::None ? 1000u : 0u);
        }
    }
}

TEST(ArchivePackRun, TheRefusalForWantOfRoomSaysWhatIsMissing)
{
    PackFixture fixture;
    MakePack(fixture.pack, Form::TarGz, 1000);
    // The first case lacks blocks: 4,128,000 bytes and two folder blocks make 4,136,192, shown as
    // 4 MB, and 34 less 32 leaves 2. The second has bytes enough but 1,500 inodes where 2,002 are
    // needed.
    const std::pair<FileSystemRoom, std::string> cases[] = {
        {{34 << 20, 4096, std::nullopt},
         "The pack would take 4 MB on the disk, but only 34 MB are free and 32 MB must stay free."},
        {{1 << 30, 4096, 1500},
         "The pack holds 1000 pictures, but the disk has room for only 1500 more files, and 1000 "
         "of them must stay free."},
    };
    for (const auto& [free, text] : cases) {
        // One fixture serves both cases, since a refused install changes neither the pack nor the
        // Stills folder.
        const ScopedSeam<FileSystemRoomSeam> room(
            [&free](const std::string&) { return std::optional<FileSystemRoom>(free); });
        const ArchivePackSummary summary = fixture.Install();
        EXPECT_EQ(summary.refusal, PackRefusal::NoSpace);
        EXPECT_EQ(summary.detail, text);
    }
}

// An install killed half-way leaves its files hidden in Stills; the next install removes them.
TEST(ArchivePackRun, WhatAKilledInstallLeftIsRemovedByTheNextInstall)
{
    PackFixture fixture;
    // A .tar.xz keeps its pictures hidden until the pack has been read to its end, so a kill in
    // the middle is sure to leave some behind.
    const std::string killed = fixture.root / "Dovrin-Killed.tar.xz";
    MakePack(killed, Form::TarXz, 5);
    // The install has to die in a process of its own, as SIGKILL ends it without running a
    // destructor or any clean-up, while the test lives on to look at what is left.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        InstallArchivePack(killed, fixture.stills.string(),
                           [](const ArchivePackProgress& progress) {
                               if (progress.membersDone == 3) ::raise(SIGKILL);
                           });
        ::_exit(0);
    }
    int status = 0;
    // Waiting makes sure that the child is gone, and with it the locks it held, before the next
    // install decides what has been abandoned.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    // Without this the test would also pass if the killed install had left nothing, and would say
    // nothing about the removal.
    ASSERT_FALSE(HiddenNames(fixture.stills).empty()) << "the kill left nothing to remove";

    ArchiveBuilder(fixture.pack, Form::TarGz).File(kWinter, "winter").Close();
    EXPECT_EQ(fixture.Install().installedCount, 1u);

    // Snapshot lists hidden entries and folders too, so this equality shows that the folder of
    // installs went along with the pictures in it.
    EXPECT_EQ(Snapshot(fixture.stills), (std::map<std::string, std::string>{{kWinter, "winter"}}));
}

// Another install, or the calendar's start, meanwhile: the running install's hidden pictures stay
// and go into place at its end.
TEST(ArchivePackRun, ACleanUpOrAnotherInstallLeavesARunningInstallAlone)
{
    PackFixture fixture;
    const std::string running = fixture.root / "Dovrin-Running.tar.xz";
    MakePack(running, Form::TarXz, 3);
    ArchiveBuilder(fixture.pack, Form::TarGz).File(kWinter, "winter").Close();
    std::vector<std::string> hiddenMeanwhile;
    // The clean-up and the second install run inside the first one's progress callback. They
    // overlap it at a known point, with two pictures written and one to come, and need no threads
    // or waiting.
    const ArchivePackSummary summary = InstallArchivePack(
        running, fixture.stills.string(), [&](const ArchivePackProgress& progress) {
            // Limits the work to the second report, as a further install of the same pack would
            // find winter already there.
            if (progress.membersDone != 2) return;
            RemoveAbandonedInstalls(fixture.stills.string());
            EXPECT_EQ(fixture.Install().installedCount, 1u);
            // Looked at after both the clean-up and the other install, each of which had its
            // chance to remove what belongs to the running one.
            hiddenMeanwhile = HiddenNames(fixture.stills);
        });

    EXPECT_EQ(hiddenMeanwhile.size(), 4u) << "the folder of installs, this install's, 2 pictures";
    EXPECT_TRUE(summary.complete) << summary.detail;
    EXPECT_EQ(summary.installedCount, 3u);
    std::map<std::string, std::string> expected = Pictures(1, 3);
    expected[kWinter] = "winter";
    EXPECT_EQ(Snapshot(fixture.stills), expected);
}

TEST(ArchivePackRun, TheStartRemovesTheFoldersOfInstallsThatNoLongerRunAndNothingElse)
{
    PackFixture fixture;
    // Each install has a folder of its own in here with its half-written pictures. The two made
    // below differ in one thing that counts: the second is locked.
    const fs::path installs = fixture.stills / ".dovrin-installs";
    fs::create_directories(installs / "4242-1-0");
    WriteFile(installs / "4242-1-0" / "3-0", "a picture half written");
    fs::create_directories(installs / "4343-1-0");
    WriteFile(installs / "4343-1-0" / "1-0", "a picture of a running install");
    const int running = ::open((installs / "4343-1-0").c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(running, 0);
    // The lock on its folder is what marks an install as running, not the process number in its
    // name. A flock belongs to the opened file, so it holds against another open of the folder
    // even within this process.
    ASSERT_EQ(::flock(running, LOCK_EX), 0);
    WriteFile(fixture.stills / kAutumn, "autumn");

    RemoveAbandonedInstalls(fixture.stills.string());

    // The unlocked folder is gone with its picture. The folder of installs stays, as one install
    // still lives in it, and Snapshot shows folders as "<other>".
    EXPECT_EQ(Snapshot(fixture.stills),
              (std::map<std::string, std::string>{
                  {kAutumn, "autumn"},
                  {".dovrin-installs", "<other>"},
                  {".dovrin-installs/4343-1-0", "<other>"},
                  {".dovrin-installs/4343-1-0/1-0", "a picture of a running install"}}));
    ::close(running);
    // Closing the descriptor gave up the lock, so the second folder now counts as abandoned, and
    // the folder of installs goes once it is empty.
    RemoveAbandonedInstalls(fixture.stills.string());
    EXPECT_EQ(Snapshot(fixture.stills), (std::map<std::string, std::string>{{kAutumn, "autumn"}}));
}

// Earlier versions wrote ".dovrin-pack-PID-N-A" into Stills itself.
TEST(ArchivePackRun, AnInstallRemovesTheHiddenFilesOfEarlierVersionsWhoseProcessIsGone)
{
    PackFixture fixture;
    const std::string alive = ".dovrin-pack-" + std::to_string(::getpid()) + "-0-0";
    // Each name is kept for its own reason: a process that is alive (this test), a name without
    // the three numbers, a process number that no process has, and an ordinary picture.
    const std::map<std::string, std::string> kept{{alive, "still being written"},
                                                  {".dovrin-pack-notes", "not an install's"},
                                                  {".dovrin-pack-0-1-0", "no process 0"},
                                                  {kWinter, "winter"}};
    for (const auto& [name, bytes] : kept) WriteFile(fixture.stills / name, bytes);
    // The number fits a 32-bit pid_t but is far above the highest process number that Linux gives
    // out, so no running process can have it by chance.
    WriteFile(fixture.stills / ".dovrin-pack-2147483000-3-0", "left by a process long gone");
    ArchiveBuilder(fixture.pack, Form::TarGz).File(kAutumn, "autumn").Close();

    EXPECT_EQ(fixture.Install().installedCount, 1u);

    std::map<std::string, std::string> expected = kept;
    expected[kAutumn] = "autumn";
    EXPECT_EQ(Snapshot(fixture.stills), expected);
}

namespace {

// Reads the entry itself and not what a link points to. A path that cannot be read gives 0.
ino_t Inode(const fs::path& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

// Every entry below a folder, the folder included, with its owner.
std::map<std::string, std::pair<uid_t, gid_t>> Owners(const fs::path& folder)
{
    std::map<std::string, std::pair<uid_t, gid_t>> owners;
    const auto add = [&owners, &folder](const fs::path& path) {
        struct stat info {};
        ::lstat(path.c_str(), &info);
        // The paths are relative to the folder's parent, so the folder shows up under its own name
        // and its entries below that.
        owners[fs::relative(path, folder.parent_path()).string()] = {info.st_uid, info.st_gid};
    };
    // The recursive walk lists what is inside a folder but not the folder itself, which is
    // therefore added first.
    add(folder);
    for (const auto& entry : fs::recursive_directory_iterator(folder)) add(entry.path());
    return owners;
}

}  // namespace

// A picture gets its name in Stills only once its bytes are on the disk, so that a power cut
// right after an install leaves whole pictures.
TEST(ArchivePackRun, EveryPictureIsOnTheDiskBeforeItGetsItsName)
{
    for (const FormCase& form : kForms) {
        SCOPED_TRACE(form.packName);
        PackFixture fixture;
        fixture.pack = fixture.root / form.packName;
        MakePack(fixture.pack, form.form, 20);
        // A rename keeps the inode, so a number noted while the file was hidden can be found again
        // under the picture's final name.
        std::set<ino_t> syncedWhileHidden;
        const ScopedSeam<FileSyncSeam> sync([&syncedWhileHidden](int fd) {
            // The seam gets a descriptor and no path. Its link in /proc names the file as it is
            // called at that moment, which tells a sync before the rename from one after it.
            const fs::path path = fs::read_symlink("/proc/self/fd/" + std::to_string(fd));
            // A hidden picture lies two levels below, as in ".dovrin-installs/4242-1-0/3-0". A
            // sync of an install's folder does not match, since its grandparent is Stills, so it
            // cannot pass for a picture's.
            if (path.parent_path().parent_path().filename() == kInstallsFolderName)
                syncedWhileHidden.insert(Inode(path));
            return true;
        });

        EXPECT_EQ(fixture.Install().installedCount, 20u);

        const std::vector<std::string> names = Names(fixture.stills);
        EXPECT_EQ(names.size(), 20u);
        for (const std::string& name : names)
            EXPECT_TRUE(syncedWhileHidden.contains(Inode(fixture.stills / name))) << name;
    }

    // A sync that fails may have left the bytes off the disk: the picture gets no name.
    PackFixture fixture;
    MakePack(fixture.pack, Form::TarGz, 3);
    // Fails as the system call does, with the reason in errno. The install has to pick it up from
    // there, as the text expected below ends with the message for EIO.
    const ScopedSeam<FileSyncSeam> failing([](int) {
        errno = EIO;
        return false;
    });
    const ArchivePackSummary summary = fixture.Install();
    EXPECT_FALSE(summary.complete);
    EXPECT_EQ(summary.installedCount, 0u);
    // The first picture alone is reported: a failed sync ends the install, and the other two are
    // not tried.
    EXPECT_EQ(RefusalsByName(summary),
              (std::map<std::string, MemberRefusal>{{Picture(1), MemberRefusal::WriteFailed}}));
    EXPECT_EQ(summary.detail, "Cannot write into the Stills folder: Input/output error");
    EXPECT_TRUE(Names(fixture.stills).empty());
}

// The installer owns the name of its hidden folder in Stills.
TEST(ArchivePackRun, WhateverStandsInThePlaceOfTheInstallsFolderIsReplacedAndNeverFollowed)
{
    struct Case {
        const char* description;
        // Puts something at the place where the install wants its hidden folder, before the
        // install begins. The second path is where a planted link may lead.
        std::function<void(const fs::path& place, const fs::path& outside)> plant;
    };
    const Case cases[] = {
        {"a plain file",
         [](const fs::path& place, const fs::path&) { WriteFile(place, "planted"); }},
        {"a link to a folder",
         [](const fs::path& place, const fs::path& outside) {
             fs::create_directory_symlink(outside, place);
         }},
        {"a link to a file",
         [](const fs::path& place, const fs::path& outside) {
             fs::create_symlink(outside / "target", place);
         }},
        {"a dangling link",
         [](const fs::path& place, const fs::path& outside) {
             fs::create_symlink(outside / "gone", place);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        PackFixture fixture;
        MakePack(fixture.pack, Form::TarGz, 2);
        c.plant(fixture.stills / kInstallsFolderName, fixture.outside);
        // Taken once the case has done its planting. An install that went through the link would
        // add or remove files there, and the comparison at the end would show it.
        const auto outsideBefore = Snapshot(fixture.outside);

        const ArchivePackSummary summary = fixture.Install();

        EXPECT_EQ(summary.installedCount, 2u) << summary.detail;
        // Two pictures and nothing else: what was planted is gone, and so is the folder that took
        // its place.
        EXPECT_EQ(Snapshot(fixture.stills), Pictures(1, 2));
        EXPECT_EQ(Snapshot(fixture.outside), outsideBefore);
    }
}

// Run by root for a user (dovrinctl install-pack into the user's folder), an install gives what
// it makes to that user, so that the user's own later installs can remove what a killed one left.
TEST(ArchivePackRun, WhatAnInstallMakesBelongsToTheOwnerItIsGivenEvenWhenItIsKilled)
{
    if (::geteuid() != 0) GTEST_SKIP() << "only root can give files away";
    PackFixture fixture;
    fs::remove_all(fixture.stills);  // made by the install
    // The user and group numbers differ, so an install that swapped them would be caught. Changing
    // owners goes by number, and no such account has to exist.
    const FileOwner owner{4242, 4343};
    const std::string killed = fixture.root / "Dovrin-Killed.tar.xz";
    MakePack(killed, Form::TarXz, 5);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The kill comes with three pictures still hidden. What is found afterwards got its owner
        // while it was being made, as no later step of the install could have run.
        InstallArchivePack(
            killed, fixture.stills.string(),
            [](const ArchivePackProgress& progress) {
                if (progress.membersDone == 3) ::raise(SIGKILL);
            },
            {}, {}, owner);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    auto owners = Owners(fixture.stills);
    EXPECT_EQ(owners.size(), 6u) << "Stills, the folder of installs, this install's, 3 pictures";
    for (const auto& [name, owned] : owners)
        EXPECT_EQ(owned, std::make_pair(owner.user, owner.group)) << name;

    MakePack(fixture.pack, Form::TarGz, 2);
    // The leftovers of the killed install are removed although they belong to the given owner and
    // not to root. The three entries that remain, the older Stills folder among them, must carry
    // that owner too.
    EXPECT_EQ(InstallArchivePack(fixture.pack, fixture.stills.string(), {}, {}, {}, owner)
                  .installedCount,
              2u);
    owners = Owners(fixture.stills);
    EXPECT_EQ(owners.size(), 3u) << "Stills and 2 pictures";
    for (const auto& [name, owned] : owners)
        EXPECT_EQ(owned, std::make_pair(owner.user, owner.group)) << name;
}
