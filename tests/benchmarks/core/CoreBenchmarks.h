#pragma once

// The benchmarks of the core. Each prints its figures and returns 0, or non-zero when it could
// not run (for example when its input could not be made).

int RunScanBenchmark();
int RunDataFileBenchmark();
int RunPackBenchmark();
