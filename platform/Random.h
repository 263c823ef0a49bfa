// The seedable random source. Range(min, max) draws uniformly from [min, max); the sequence for a
// seed is the same on every platform.
#pragma once

#include <cstdint>

class Random {
public:
    explicit Random(uint64_t seed = 0x5eed) { Seed(seed); }
    void Seed(uint64_t seed);
    uint32_t Next();
    // Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);

private:
    uint64_t state_ = 0, inc_ = 0;
};
