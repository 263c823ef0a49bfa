/*
 * Steps a 64-bit state through a linear recurrence and scrambles each old state into 32 output
 * bits, from which Range draws its integers.
 */
#include "platform/Random.h"

// PCG32 (permuted congruential generator): small, fast and fully specified.
void Random::Seed(uint64_t seed) {
    state_ = 0;
    // The recurrence needs an odd increment for its full period.
    inc_ = (seed << 1u) | 1u;
    Next();
    state_ += seed;
    Next();
}

uint32_t Random::Next() {
    uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    uint32_t xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    uint32_t rot = static_cast<uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Rejection keeps every value equally likely.
    uint32_t limit = static_cast<uint32_t>(-span) % span;
    uint32_t r;
    // A span of 6 gives limit 4: draws 0 to 3 are retried.
    do r = Next();
    while (r < limit);
    return static_cast<int>(static_cast<int64_t>(minInclusive) + r % span);
}
