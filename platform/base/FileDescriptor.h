#pragma once

// An owned file descriptor: closed when it goes, unless it was handed on with Release().

#include <unistd.h>

#include <utility>

class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) noexcept : fd_(fd) {}
    ~FileDescriptor() { Reset(); }
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.Release()) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept
    {
        if (this != &other) Reset(other.Release());
        return *this;
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int Get() const noexcept { return fd_; }
    bool IsOpen() const noexcept { return fd_ >= 0; }

    // Closes the one held (its close failure is of no interest here) and takes `fd`.
    void Reset(int fd = -1) noexcept
    {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }
    // Gives the descriptor to the caller, who closes it from now on.
    [[nodiscard]] int Release() noexcept { return std::exchange(fd_, -1); }
    // Closes now and reports the close's own failure (a delayed write error shows up only here);
    // errno tells why.
    bool Close() noexcept { return ::close(std::exchange(fd_, -1)) == 0; }

private:
    int fd_;
};
