/*
 * Times work on the steady clock, which changes to the system time do not move, and reduces
 * repeated timings to a median that a few outliers barely shift.
 */
#include "tests/benchmarks/support/BenchmarkTiming.h"

#include <algorithm>
#include <chrono>
#include <utility>

double Milliseconds(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    const auto stop = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::milli>(stop - start).count();
}

double Median(std::vector<double> times)
{
    if (times.empty()) return 0.0;
    std::sort(times.begin(), times.end());
    // Times 1, 2, 3, 4 give index 2, hence 3; the middle two are not averaged.
    return times[times.size() / 2];
}

MedianPair CompareMedians(const std::function<void()>& baseline,
                          const std::function<void()>& candidate, int repetitions)
{
    baseline();
    candidate();
    std::vector<double> baselineTimes, candidateTimes;
    for (int i = 0; i < repetitions; ++i) {
        baselineTimes.push_back(Milliseconds(baseline));
        candidateTimes.push_back(Milliseconds(candidate));
    }
    // Zero repetitions leave both lists empty and both medians 0.
    return {Median(std::move(baselineTimes)), Median(std::move(candidateTimes))};
}
