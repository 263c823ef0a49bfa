// A peak limiter for the sum of every sounding channel: the mix never reaches full scale. Where
// the sum would pass the ceiling, the gain drops at once to just what keeps it there, and comes
// back smoothly once the peak has passed, so that coinciding effects are squeezed rather than
// clipped and a single effect passes untouched.
#pragma once

#include <cstddef>

namespace so::mix {

class Limiter {
public:
    // ceiling: the largest magnitude out, below full scale (1); releaseSeconds: how long the gain
    // takes to come back most of the way after a peak.
    Limiter(int sampleRate, float ceiling = kCeiling, float releaseSeconds = 0.08f);

    // Limits count samples in place.
    void Process(float* samples, size_t count);
    float gain() const { return 1.0f - reduction_; }
    float ceiling() const { return ceiling_; }

    static constexpr float kCeiling = 0.89f; // about 1 dB below full scale

private:
    float ceiling_;
    float decay_;         // what is left of the gain reduction after one sample
    float reduction_ = 0; // 1 - gain: kept as the small number it is, so that it dies away fully
};

} // namespace so::mix
