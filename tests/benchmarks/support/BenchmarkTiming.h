#pragma once

// Wall-clock timing for the benchmarks: one run, the median of several, and two works compared
// in turns.

#include <functional>
#include <vector>

double Milliseconds(const std::function<void()>& work);

// The middle value (the upper one of an even count); 0 for none.
double Median(std::vector<double> times);

struct MedianPair {
    double baselineMs = 0.0;
    double candidateMs = 0.0;
};

// Runs each work once to warm caches, then both in turns the given number of times, so that a
// load on the machine falls on both alike; returns the median wall time of one run of each.
MedianPair CompareMedians(const std::function<void()>& baseline,
                          const std::function<void()>& candidate, int repetitions);
