/*
 * Saves and loads data files where the file system refuses or the process dies, then compares the
 * bytes left on disk with known encodings. A size limit, dropped privileges and SIGKILL would
 * cripple the test process itself, so they hit a forked child, and the parent learns the outcome
 * from its wait status. The save tests begin with a successful save, which gives the old bytes to
 * compare with; a later save must leave either those bytes or the complete new ones.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <random>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "calendar/datafile/DataFile.h"
#include "calendar/datafile/FileReplace.h"
#include "tests/datafile/DataFileTestSupport.h"

using datafile_test::ReadFileBytes;
using datafile_test::SampleContent;
using datafile_test::TempFolder;

namespace {

// Runs the save in a child process set up by prepare; the child's exit code is 1 when the save
// reported success, 0 when it reported failure, anything else when it went wrong.
int SaveInChild(const std::string& path, const DataFileContent& content, void (*prepare)())
{
    // The setup runs in a child because it cannot be undone: an unprivileged process may not raise
    // a lowered hard limit or regain root. The child leaves with _exit, so that the exit handlers
    // and copied stdio buffers of the test program do not run twice.
    const pid_t child = ::fork();
    if (child == 0) {
        prepare();
        ::_exit(SaveDataFile(path, content) ? 1 : 0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // Death by a signal gives 100 plus its number, for example 109 for SIGKILL, so a crash is not
    // taken for the 0 of a refused save.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

void LimitFileSizeTo4K()
{
    // The size limit stands for a full disk: writes past it fail with EFBIG.
    std::signal(SIGXFSZ, SIG_IGN);
    // The limit applies to the size of a single file. The signal has to be ignored first, since
    // its default action ends the process before the write can return an error.
    const rlimit limit{4096, 4096};
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

// The group goes first, because setuid takes away the right to change it. A failed change exits
// with 3, which SaveInChild passes on as neither a saved nor a refused file.
void BecomeUnprivileged()
{
    // Root writes into read-only folders, so the child gives up root first.
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
}

}  // namespace

TEST(DataFileSave, FullDiskLeavesTheOldFileAndNoTemporaryFile)
{
    TempFolder folder;
    const std::string path = folder.File("Dovrin.db");
    ASSERT_TRUE(SaveDataFile(path, SampleContent(1)));
    const std::string old = ReadFileBytes(path);
    const DataFileContent big = SampleContent(2, 500);
    ASSERT_GT(EncodeDataFile(big).size(), 4096u);

    EXPECT_EQ(SaveInChild(path, big, LimitFileSizeTo4K), 0);
    EXPECT_EQ(ReadFileBytes(path), old);
    EXPECT_EQ(folder.Listing(), "Dovrin.db ");
    // A content that fits under the limit is saved.
    EXPECT_EQ(SaveInChild(path, SampleContent(3), LimitFileSizeTo4K), 1);
    EXPECT_EQ(ReadFileBytes(path), EncodeDataFile(SampleContent(3)));
}

TEST(DataFileSave, ReadOnlyFolderLeavesTheOldFile)
{
    TempFolder folder;
    const std::string path = folder.File("Dovrin.db");
    ASSERT_TRUE(SaveDataFile(path, SampleContent(1)));
    const std::string old = ReadFileBytes(path);
    namespace fs = std::filesystem;
    // Creating or renaming a file needs write permission on the folder, while the file itself
    // stays writable, so a save that wrote straight into it would succeed here and be noticed.
    fs::permissions(folder.Path(), fs::perms(0555));
    fs::permissions(path, fs::perms(0666));

    EXPECT_EQ(SaveInChild(path, SampleContent(2), BecomeUnprivileged), 0);
    EXPECT_EQ(ReadFileBytes(path), old);
    EXPECT_EQ(folder.Listing(), "Dovrin.db ");
}

TEST(DataFileLoad, DamagedFileThatCannotBeMovedStaysInPlace)
{
    TempFolder folder;
    const std::string path = folder.File("Dovrin.db");
    std::string damaged = EncodeDataFile(SampleContent(1));
    damaged[4] = 5;  // the first begin's status
    datafile_test::WriteFileBytes(path, damaged);
    std::filesystem::permissions(folder.Path(), std::filesystem::perms(0555));
    std::filesystem::permissions(path, std::filesystem::perms(0644));

    const pid_t child = ::fork();
    if (child == 0) {
        BecomeUnprivileged();
        DataFileContent content;
        ::_exit(static_cast<int>(LoadDataFile(path, content)));
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), static_cast<int>(DataFileLoadResult::DamagedLeftInPlace));
    EXPECT_EQ(ReadFileBytes(path), damaged);
    EXPECT_EQ(folder.Listing(), "Dovrin.db ");
}

TEST(DataFileLoad, FileThatCannotBeReadIsNotTakenForMissing)
{
    TempFolder folder;
    // A folder under the file's name exists but cannot be read as a file, even by root, so this
    // test needs no child.
    std::filesystem::create_directory(folder.File("Dovrin.db"));
    DataFileContent content;
    EXPECT_EQ(LoadDataFile(folder.File("Dovrin.db"), content), DataFileLoadResult::Unreadable);
    EXPECT_TRUE(std::filesystem::is_directory(folder.File("Dovrin.db")));
}

TEST(DataFileSave, UnwritableTemporaryPlaceFailsWithoutTouchingTheFile)
{
    TempFolder folder;
    const std::string path = folder.File("Dovrin.db");
    ASSERT_TRUE(SaveDataFile(path, SampleContent(1)));
    const std::string old = ReadFileBytes(path);
    // A folder on the replacement's path makes opening it for writing fail, for root as well.
    std::filesystem::create_directory(ReplacementPathFor(path));
    EXPECT_FALSE(SaveDataFile(path, SampleContent(2)));
    EXPECT_EQ(ReadFileBytes(path), old);
}

TEST(DataFileSave, KilledAtAnyMomentTheFileIsOldOrNew)
{
    TempFolder folder;
    const std::string path = folder.File("Dovrin.db");
    const std::string first = EncodeDataFile(SampleContent(1, 150));
    const std::string second = EncodeDataFile(SampleContent(2, 200));
    ASSERT_TRUE(SaveDataFile(path, SampleContent(1, 150)));

    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayUs(0, 30000);
    int sawSecond = 0;
    int sawTemporary = 0;
    // A few hundred kills, within a bounded time on a slow disk (a kill waits for an fsync).
    const auto stopAt = std::chrono::steady_clock::now() + std::chrono::seconds(8);
    int rounds = 0;
    for (; rounds < 300 && std::chrono::steady_clock::now() < stopAt; ++rounds) {
        const int round = rounds;
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(ready[0]);
            // The pipe's descriptor stays open across execl, so its number is enough for the save
            // loop to signal through it.
            const std::string fd = std::to_string(ready[1]);
            ::execl(DATAFILE_SAVE_LOOP, DATAFILE_SAVE_LOOP, path.c_str(), fd.c_str(), nullptr);
            ::_exit(127);
        }
        ::close(ready[1]);
        char byte = 0;
        // One byte means that the loop is running. If the program could not start, the closed pipe
        // gives 0 instead, and the exit code 127 then fails the signal check below.
        const ssize_t got = ::read(ready[0], &byte, 1);
        ::close(ready[0]);
        // A random few milliseconds of saving, then the kill lands wherever the child is.
        if (got == 1) ::usleep(static_cast<useconds_t>(delayUs(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the save loop stopped by itself, seed " << seed;

        const std::string now = ReadFileBytes(path);
        ASSERT_TRUE(now == first || now == second) << "round " << round << ", seed " << seed
                                                   << ", " << now.size() << " bytes";
        sawSecond += now == second;
        sawTemporary += std::filesystem::exists(ReplacementPathFor(path));
    }
    std::printf("%d kills: %d found the new content, %d a temporary file\n", rounds, sawSecond,
                sawTemporary);
    // The kills did land during saves.
    EXPECT_GE(rounds, 50);
    EXPECT_GT(sawSecond, 0);
    EXPECT_GT(sawTemporary, 0);
}
