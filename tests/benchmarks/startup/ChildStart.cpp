/*
 * Spawns a program with its standard output on a pipe and turns what comes back into one
 * ChildStart. The pipe is read until it ends, noting the time when the first-paint text turns up,
 * and only then is the child waited for, which yields its exit status and resource usage. That
 * order matters: a child that filled an unread pipe would block and never end.
 */
#include "tests/benchmarks/startup/ChildStart.h"

#include <cerrno>
#include <chrono>
#include <string_view>
#include <fcntl.h>
#include <map>
#include <string>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// Limits each wait for more output, not the whole run.
constexpr int kTimeoutMs = 120000;
constexpr std::string_view kFirstPaint = ": first paint";

// This process's environment with `changes` laid over it, as the strings execve wants.
std::vector<std::string> MergedEnvironment(const std::vector<std::string>& changes)
{
    // Keyed by name, so a change replaces the inherited entry: A=1 inherited and A=2 in `changes`
    // leave just A=2.
    std::map<std::string, std::string> byName;
    const auto add = [&](const std::string& entry) {
        const std::size_t equals = entry.find('=');
        byName[entry.substr(0, equals)] = entry;
    };
    for (char** entry = environ; *entry; ++entry) add(*entry);
    for (const std::string& entry : changes) add(entry);
    std::vector<std::string> merged;
    for (auto& [name, entry] : byName) merged.push_back(std::move(entry));
    return merged;
}

// The pointers lead into `strings`, which must outlive them unchanged; the null marks the end of
// the list.
std::vector<char*> Pointers(std::vector<std::string>& strings)
{
    std::vector<char*> pointers;
    for (std::string& text : strings) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

ChildStart RunChild(const std::string& program, const std::vector<std::string>& arguments,
                    const std::vector<std::string>& environment)
{
    ChildStart result;
    int pipeEnds[2];
    // Close-on-exec drops both original ends in the child, while the duplicate on standard output
    // stays open. The parent closes its own write end after the spawn, or read would never see the
    // end of the output.
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<std::string> envp = MergedEnvironment(environment);
    std::vector<char*> argvPointers = Pointers(argv), envPointers = Pointers(envp);

    const auto start = std::chrono::steady_clock::now();
    pid_t child = -1;
    const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr,
                                    argvPointers.data(), envPointers.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    if (spawned != 0) {
        ::close(pipeEnds[0]);
        return result;
    }
    char buffer[4096];
    for (;;) {
        pollfd readable{pipeEnds[0], POLLIN, 0};
        if (::poll(&readable, 1, kTimeoutMs) <= 0) break;
        const ssize_t got = ::read(pipeEnds[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        result.output.append(buffer, static_cast<std::size_t>(got));
        // Searches all output so far, since the text may be split between two reads; the sign test
        // keeps the first time found.
        if (result.firstPaintMs < 0 && result.output.find(kFirstPaint) != std::string::npos) {
            result.firstPaintMs = std::chrono::duration<double, std::milli>(
                                      std::chrono::steady_clock::now() - start)
                                      .count();
        }
    }
    ::close(pipeEnds[0]);
    int status = 0;
    rusage usage{};
    while (::wait4(child, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    // A child ended by a signal has no exit code and gives -1.
    result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.peakResidentMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;  // KiB on Linux
    // 1 s and 250000 us give 1250 ms.
    const auto ms = [](const timeval& time) {
        return static_cast<double>(time.tv_sec) * 1e3 + static_cast<double>(time.tv_usec) / 1e3;
    };
    result.cpuMs = ms(usage.ru_utime) + ms(usage.ru_stime);
    return result;
}
