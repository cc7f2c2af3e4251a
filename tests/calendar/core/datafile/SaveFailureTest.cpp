#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <sys/resource.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <unistd.h>

#include "calendar/core/datafile/DataFile.h"
#include "calendar/core/datafile/FileReplace.h"
#include "tests/calendar/core/datafile/DataFileTestSupport.h"

using datafile_test::ReadFileBytes;
using datafile_test::SampleContent;
using datafile_test::TempFolder;

namespace {

// Runs the save in a child process set up by prepare; the child's exit code is 1 when the save
// reported success, 0 when it reported failure, anything else when it went wrong.
int SaveInChild(const std::string& path, const DataFileContent& content, void (*prepare)())
{
    const pid_t child = ::fork();
    if (child == 0) {
        prepare();
        ::_exit(SaveDataFile(path, content) ? 1 : 0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

// The same with the outcome itself, the reason text brought back through a pipe.
SaveOutcome SaveOutcomeInChild(const std::string& path, const DataFileContent& content,
                               void (*prepare)())
{
    int channel[2];
    if (::pipe(channel) != 0) return SaveOutcome::Failed("no pipe");
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        prepare();
        const SaveOutcome outcome = SaveDataFile(path, content);
        const std::string message = (outcome ? "1" : "0") + outcome.reason;
        const bool sent = ::write(channel[1], message.data(), message.size()) ==
                          static_cast<ssize_t>(message.size());
        ::_exit(sent ? 0 : 1);
    }
    ::close(channel[1]);
    std::string message;
    char buffer[512];
    for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) > 0;) {
        message.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(channel[0]);
    ::waitpid(child, nullptr, 0);
    if (message.empty()) return SaveOutcome::Failed("the child reported nothing");
    return {message[0] == '1', message.substr(1)};
}

void LimitFileSizeTo4K()
{
    // The size limit stands for a full disk: writes past it fail with EFBIG.
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{4096, 4096};
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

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
    const std::string damaged = EncodeDataFile(SampleContent(1)) + "more";
    datafile_test::WriteFileBytes(path, damaged);
    std::filesystem::permissions(folder.Path(), std::filesystem::perms(0555));
    std::filesystem::permissions(path, std::filesystem::perms(0644));

    const pid_t child = ::fork();
    if (child == 0) {
        BecomeUnprivileged();
        DataFileContent content;
        ::_exit(static_cast<int>(LoadDataFile(path, content).result));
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
    std::filesystem::create_directory(folder.File("Dovrin.db"));
    DataFileContent content;
    EXPECT_EQ(LoadDataFile(folder.File("Dovrin.db"), content), DataFileLoadResult::Unreadable);
    EXPECT_TRUE(std::filesystem::is_directory(folder.File("Dovrin.db")));
    // A FIFO without a writer would hold an ordinary open for ever.
    ASSERT_EQ(::mkfifo(folder.File("fifo.db").c_str(), 0600), 0);
    ::alarm(30);
    EXPECT_EQ(LoadDataFile(folder.File("fifo.db"), content), DataFileLoadResult::Unreadable);
    ::alarm(0);
}

TEST(DataFileSave, UnwritableTemporaryPlaceFailsWithoutTouchingTheFile)
{
    TempFolder folder;
    const std::string path = folder.File("Dovrin.db");
    ASSERT_TRUE(SaveDataFile(path, SampleContent(1)));
    const std::string old = ReadFileBytes(path);
    std::filesystem::create_directory(ReplacementPathFor(path));
    EXPECT_FALSE(SaveDataFile(path, SampleContent(2)));
    EXPECT_EQ(ReadFileBytes(path), old);
}

// A save loop that kills itself just before its Nth call that changes a file (see SaveLoop.cpp),
// for N = 1, 2, ... until it gets through its two saves: a kill before every such call of a
// save of the second sample and of the first again, whatever the speed of the machine.
TEST(DataFileSave, KilledAtAnyMomentTheFileIsOldOrNew)
{
    TempFolder folder;
    const std::string path = folder.File("Dovrin.db");
    const std::string first = EncodeDataFile(SampleContent(1, 150));
    const std::string second = EncodeDataFile(SampleContent(2, 200));
    ASSERT_TRUE(SaveDataFile(path, SampleContent(1, 150)));

    std::string seen;  // per kill: 'F' the first content, 'S' the second
    int sawTemporary = 0;
    for (int killAt = 1;; ++killAt) {
        ASSERT_LT(killAt, 500) << "the save loop never got through its two saves";
        const pid_t child = ::fork();
        if (child == 0) {
            const std::string n = std::to_string(killAt);
            ::execl(DATAFILE_SAVE_LOOP, DATAFILE_SAVE_LOOP, path.c_str(), n.c_str(), nullptr);
            ::_exit(127);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        if (WIFEXITED(status)) {
            ASSERT_EQ(WEXITSTATUS(status), 0) << "the save loop failed";
            break;
        }
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "kill point " << killAt;

        const std::string now = ReadFileBytes(path);
        ASSERT_TRUE(now == first || now == second)
            << "killed before call " << killAt << ": " << now.size() << " bytes";
        seen += now == first ? 'F' : 'S';
        const std::string temporary = ReplacementPathFor(path);
        if (std::filesystem::exists(temporary)) {
            ++sawTemporary;
            std::filesystem::remove(temporary);
        }
        // The next run starts where this one did.
        if (now != first) {
            ASSERT_TRUE(SaveDataFile(path, SampleContent(1, 150)));
        }
    }
    // The file held the old content up to the first rename, the new one up to the second, and
    // the old one again after it; a temporary file was left only by kills inside a save.
    ASSERT_FALSE(seen.empty());
    int changes = 0;
    for (std::size_t i = 1; i < seen.size(); ++i) changes += seen[i] != seen[i - 1] ? 1 : 0;
    EXPECT_EQ(seen.front(), 'F') << seen;
    EXPECT_EQ(seen.back(), 'F') << seen;
    EXPECT_EQ(changes, 2) << seen;
    EXPECT_GT(sawTemporary, 0);
    EXPECT_EQ(ReadFileBytes(path), first);
    EXPECT_EQ(folder.Listing(), "Dovrin.db ");
}

TEST(DataFileSave, ThroughALinkTheTargetGetsTheContentAndTheLinkStays)
{
    TempFolder folder;
    namespace fs = std::filesystem;
    fs::create_directory(folder.File("real"));
    const std::string target = folder.File("real/Dovrin.db");
    ASSERT_TRUE(SaveDataFile(target, SampleContent(1)));
    const std::string link = folder.File("Dovrin.db");
    fs::create_symlink("real/Dovrin.db", link);

    const SaveOutcome saved = SaveDataFile(link, SampleContent(2));
    ASSERT_TRUE(saved) << saved.reason;
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadFileBytes(target), EncodeDataFile(SampleContent(2)));
    EXPECT_EQ(folder.Listing(), "Dovrin.db real ");

    // A link whose target is not there yet: the target is made, the link stays.
    fs::remove(target);
    ASSERT_TRUE(SaveDataFile(link, SampleContent(3)));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadFileBytes(target), EncodeDataFile(SampleContent(3)));

    // A link to itself leads nowhere: refused with the reason, nothing made.
    const std::string loop = folder.File("loop.db");
    fs::create_symlink("loop.db", loop);
    const SaveOutcome looped = SaveDataFile(loop, SampleContent(1));
    EXPECT_FALSE(looped);
    EXPECT_NE(looped.reason.find("link"), std::string::npos) << looped.reason;
    EXPECT_TRUE(fs::is_symlink(loop));
}

TEST(DataFileSave, AFileTheUserMayNotWriteIsRefusedWithTheReason)
{
    TempFolder folder;
    namespace fs = std::filesystem;
    const std::string path = folder.File("Dovrin.db");
    ASSERT_TRUE(SaveDataFile(path, SampleContent(1)));
    const std::string old = ReadFileBytes(path);
    // The folder is open to everyone, so only the file itself can stop the save.
    fs::permissions(folder.Path(), fs::perms(0777));
    // Read-only for its owner, the user who saves (root hands the file to the child's user).
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
    }
    fs::permissions(path, fs::perms(0444));
    const SaveOutcome readOnly = SaveOutcomeInChild(path, SampleContent(2), BecomeUnprivileged);
    EXPECT_FALSE(readOnly);
    EXPECT_NE(readOnly.reason.find("is read-only"), std::string::npos) << readOnly.reason;
    if (::geteuid() == 0) {
        // Owned by root and not writable for the child, read-only or not.
        ASSERT_EQ(::chown(path.c_str(), 0, 0), 0);
        for (const fs::perms mode : {fs::perms(0444), fs::perms(0644)}) {
            fs::permissions(path, mode);
            const SaveOutcome refused =
                SaveOutcomeInChild(path, SampleContent(2), BecomeUnprivileged);
            EXPECT_FALSE(refused);
            EXPECT_NE(refused.reason.find("another user"), std::string::npos) << refused.reason;
            EXPECT_EQ(fs::status(path).permissions(), mode);
        }
    }
    EXPECT_EQ(ReadFileBytes(path), old);
    EXPECT_EQ(folder.Listing(), "Dovrin.db ");

    // A full disk and a read-only folder say so as well.
    fs::permissions(path, fs::perms(0666));
    const SaveOutcome full = SaveOutcomeInChild(path, SampleContent(2, 500), LimitFileSizeTo4K);
    EXPECT_FALSE(full);
    EXPECT_NE(full.reason.find("File too large"), std::string::npos) << full.reason;
    fs::permissions(folder.Path(), fs::perms(0555));
    const SaveOutcome readOnlyFolder =
        SaveOutcomeInChild(path, SampleContent(2), BecomeUnprivileged);
    EXPECT_FALSE(readOnlyFolder);
    EXPECT_NE(readOnlyFolder.reason.find(folder.Path()), std::string::npos)
        << readOnlyFolder.reason;
    EXPECT_EQ(ReadFileBytes(path), old);
}

TEST(DataFileSave, TheReplacementKeepsOwnerAndGroupWhereTheUserMaySetThem)
{
    if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file to another user";
    TempFolder folder;
    const std::string path = folder.File("Dovrin.db");
    ASSERT_TRUE(SaveDataFile(path, SampleContent(1)));
    ASSERT_EQ(::chown(path.c_str(), 4321, 4322), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    ASSERT_TRUE(SaveDataFile(path, SampleContent(2)));
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 4321u);
    EXPECT_EQ(info.st_gid, 4322u);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(ReadFileBytes(path), EncodeDataFile(SampleContent(2)));
}
