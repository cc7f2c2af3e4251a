#pragma once

// The C runtime's linear congruential generator, written out so that sequences are the same on
// every platform: s = s * 214013 + 2531011, result (s >> 16) & 0x7FFF. One per program run.

#include <cstdint>

class CRuntimeRandom {
public:
    explicit CRuntimeRandom(std::uint32_t seed = 1) : state_(seed) {}

    void Seed(std::uint32_t seed) { state_ = seed; }
    int Next()  // 0 to 32767
    {
        state_ = state_ * 214013u + 2531011u;
        return static_cast<int>((state_ >> 16) & 0x7FFFu);
    }

private:
    std::uint32_t state_;
};
