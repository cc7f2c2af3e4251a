// Owned descriptors, whole regular files read without blocking, and the rounding multiply-divide.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "platform/base/FileDescriptor.h"
#include "platform/base/MulDiv.h"
#include "platform/base/RegularFile.h"

namespace fs = std::filesystem;

namespace {

// F_GETFD fails on a closed number and touches no data. The system hands out closed numbers again,
// so a check for "closed" has to come before anything new is opened.
bool IsOpenDescriptor(int fd) { return ::fcntl(fd, F_GETFD) != -1; }

// Both ends of a fresh pipe, for the descriptor's lifetime to act on.
std::pair<int, int> Pipe()
{
    // pipe() puts the read end first and the write end second.
    int ends[2] = {-1, -1};
    EXPECT_EQ(::pipe(ends), 0);
    return {ends[0], ends[1]};
}

TEST(FileDescriptor, ClosesWhatItOwnsAndNothingItHandedOn)
{
    const auto [readEnd, writeEnd] = Pipe();
    int released = -1;
    {
        const FileDescriptor owned(readEnd);
        FileDescriptor handedOn(writeEnd);
        EXPECT_TRUE(owned.IsOpen());
        // Release gives the number away without closing it, so the end of the block closes readEnd
        // alone and writeEnd must be closed by hand below.
        released = handedOn.Release();
        EXPECT_FALSE(handedOn.IsOpen());
        EXPECT_EQ(handedOn.Get(), -1);
    }
    EXPECT_FALSE(IsOpenDescriptor(readEnd));
    EXPECT_EQ(released, writeEnd);
    EXPECT_TRUE(IsOpenDescriptor(writeEnd));
    ::close(writeEnd);
}

TEST(FileDescriptor, ResetAndMoveCloseTheOneThatWasHeld)
{
    const auto [first, second] = Pipe();
    FileDescriptor held(first);
    // Reset closes the first descriptor before held goes on with the second.
    held.Reset(second);
    EXPECT_FALSE(IsOpenDescriptor(first));
    EXPECT_EQ(held.Get(), second);

    FileDescriptor other(std::move(held));
    // A moved-from FileDescriptor holds -1, so the two objects never close the same number twice.
    EXPECT_EQ(held.Get(), -1);
    EXPECT_EQ(other.Get(), second);
    // The new pipe may get the number of first again, which is why first is not looked at after
    // this.
    const auto [third, fourth] = Pipe();
    // Assigning over an open descriptor must close the old one, here second, or it would leak.
    other = FileDescriptor(third);
    EXPECT_FALSE(IsOpenDescriptor(second));
    EXPECT_EQ(other.Get(), third);

    EXPECT_TRUE(other.Close());
    EXPECT_FALSE(IsOpenDescriptor(third));
    EXPECT_FALSE(other.IsOpen());
    // Nothing left to close: the failure is reported.
    EXPECT_FALSE(other.Close());
    ::close(fourth);
}

class RegularFileTest : public ::testing::Test {
protected:
    // Leftovers are cleared first, and the process id in the folder's name keeps runs at the same
    // time apart.
    void SetUp() override
    {
        fs::remove_all(folder_);
        fs::create_directories(folder_ / "folder");
        // The explicit length 3 keeps the zero byte; without it the string would end after "a" and
        // a read that stops at zero would go unnoticed.
        std::ofstream(folder_ / "three.bin", std::ios::binary) << std::string("a\0b", 3);
        std::ofstream(folder_ / "empty.txt");
        // Larger than one read block, so the read goes on past the first.
        std::ofstream(folder_ / "large.txt", std::ios::binary) << std::string(200000, 'x');
        fs::create_symlink("three.bin", folder_ / "link");
        ASSERT_EQ(::mkfifo((folder_ / "fifo").c_str(), 0600), 0);
    }
    void TearDown() override { fs::remove_all(folder_); }
    std::string Path(const char* name) const { return (folder_ / name).string(); }

    fs::path folder_ = fs::temp_directory_path() / ("dovrin-regular-" + std::to_string(::getpid()));
};

TEST_F(RegularFileTest, ReadsWholeRegularFilesAndTellsMissingFromUnreadable)
{
    struct Case {
        const char* name;
        RegularFileRead result;
        std::string bytes;
    };
    // A link to a regular file is followed and read like the file. Missing is only for a name that
    // does not exist; a thing that exists but is no regular file gives Failed.
    const Case cases[] = {
        {"three.bin", RegularFileRead::Read, std::string("a\0b", 3)},
        {"empty.txt", RegularFileRead::Read, ""},
        {"link", RegularFileRead::Read, std::string("a\0b", 3)},
        {"large.txt", RegularFileRead::Read, std::string(200000, 'x')},
        {"none.txt", RegularFileRead::Missing, ""},
        {"folder", RegularFileRead::Failed, ""},
        // A FIFO without a writer would hold an ordinary open for ever.
        {"fifo", RegularFileRead::Failed, ""},
    };
    for (const Case& c : cases) {
        // Filled beforehand to show that the bytes are replaced on success and emptied on failure,
        // so old content cannot pass for the file's.
        std::string bytes = "left over";
        EXPECT_EQ(ReadRegularFile(Path(c.name), bytes), c.result) << c.name;
        EXPECT_EQ(bytes, c.bytes) << c.name;
        // The form that returns an optional gives no value for Missing and Failed alike; a caller
        // who must tell them apart needs the other one.
        EXPECT_EQ(ReadRegularFile(Path(c.name)).has_value(), c.result == RegularFileRead::Read)
            << c.name;
    }
}

TEST_F(RegularFileTest, OpensOnlyRegularFilesForBlockingReads)
{
    for (const char* name : {"folder", "fifo", "none.txt"}) {
        EXPECT_EQ(OpenRegularFile(Path(name)), -1) << name;
    }
    const FileDescriptor fd(OpenRegularFile(Path("three.bin")));
    ASSERT_TRUE(fd.IsOpen());
    // Reads on the returned descriptor wait for data in the usual way, and a program started by
    // exec does not inherit it.
    const int flags = ::fcntl(fd.Get(), F_GETFL);
    EXPECT_EQ(flags & O_NONBLOCK, 0);
    EXPECT_NE(::fcntl(fd.Get(), F_GETFD) & FD_CLOEXEC, 0);
}

TEST(MulDiv, RoundsHalfAwayFromZero)
{
    struct Case {
        int value, numerator, denominator, expected;
    };
    // The product is divided once and then rounded: 320 * 38 / 321 is 37.88 and gives 38, and 320
    // * 82 / 321 is 81.74 and gives 82. 2000000000 * 3 needs more than 32 bits although the result
    // fits. A denominator of 0 gives -1, which a caller cannot tell from a true result of -1.
    const Case cases[] = {
        {234, 6, 4, 351},   // the template's width in pixels
        {289, 13, 8, 470},  // 469.625
        {3, 6, 4, 5},       // 4.5 rounds up
        {-3, 6, 4, -5},     // -4.5 rounds away from zero
        {1, 13, 8, 2},      // 1.625
        {5, 1, 4, 1},       // 1.25
        {320, 38, 321, 38}, {320, 82, 321, 82},
        {0, 7, 3, 0},
        {2000000000, 3, 4, 1500000000},  // the product is wider than an int
        {7, 1, 0, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MulDiv(c.value, c.numerator, c.denominator), c.expected)
            << c.value << " * " << c.numerator << " / " << c.denominator;
    }
}

}  // namespace
