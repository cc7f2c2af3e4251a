#pragma once

// One running copy per program and user: an exclusive flock on a lock file in the user's runtime
// folder. The kernel drops the lock with the process, so a crash never blocks the next start.

#include <string>

class SingleInstanceLock {
public:
    // Tries to take the lock named after the program; IsHeld() tells whether it worked.
    explicit SingleInstanceLock(const std::string& programName);
    // Uses the given folder for the lock file (tests).
    SingleInstanceLock(const std::string& programName, const std::string& folder);
    ~SingleInstanceLock();
    SingleInstanceLock(const SingleInstanceLock&) = delete;
    SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

    bool IsHeld() const { return fd_ >= 0; }
    static std::string DefaultFolder();

private:
    int fd_ = -1;
};
