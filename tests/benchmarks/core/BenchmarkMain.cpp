// Runs the core benchmarks: all of them, or those named on the command line.

#include <cstdio>
#include <cstring>

#include "tests/benchmarks/core/CoreBenchmarks.h"

namespace {

// Pairs each name accepted on the command line with the function it starts. The wanted ones run in
// table order, and a failing one does not stop those after it; it only turns the final exit status
// to 1.
struct Benchmark {
    const char* name;
    int (*run)();
};

constexpr Benchmark kBenchmarks[] = {
    {"scan", RunScanBenchmark},
    {"datafile", RunDataFileBenchmark},
    {"pack", RunPackBenchmark},
};

bool Wanted(const char* name, int argc, char** argv)
{
    if (argc < 2) return true;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], name) == 0) return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv)
{
    int failures = 0;
    for (const Benchmark& benchmark : kBenchmarks) {
        if (!Wanted(benchmark.name, argc, argv)) continue;
        std::printf("== %s\n", benchmark.name);
        if (benchmark.run() != 0) ++failures;
    }
    return failures == 0 ? 0 : 1;
}
