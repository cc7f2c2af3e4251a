#pragma once

// One start of a program up to the line it writes on its first paint ("...: first paint"), as a
// separate process: the wall time from the start to that line and the process's peak resident
// memory and processor time, read from the kernel once it has ended (wait4's rusage).

#include <string>
#include <vector>

struct ChildStart {
    double firstPaintMs = -1;  // negative when the line never came
    double peakResidentMiB = 0;
    double cpuMs = 0;  // user and system time of the whole run
    int exitStatus = -1;
    std::string output;  // what the program wrote on standard output
};

// Runs `program` with `arguments`, its environment this process's plus `environment`
// ("NAME=value"), and waits for it to end.
ChildStart RunChild(const std::string& program, const std::vector<std::string>& arguments,
                    const std::vector<std::string>& environment);
