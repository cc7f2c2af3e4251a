#pragma once

#include <functional>

struct MedianPair {
    double baselineMs = 0.0;
    double candidateMs = 0.0;
};

// Runs each work once to warm caches, then both in turns the given number of times, so that a
// load on the machine falls on both alike; returns the median wall time of one run of each.
MedianPair CompareMedians(const std::function<void()>& baseline,
                          const std::function<void()>& candidate, int repetitions);
