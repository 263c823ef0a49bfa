/*
 * Scales each sample by a gain that drops at once on a peak and recovers exponentially, carrying
 * what is left of the reduction from one call to the next.
 */
#include "platform/mix/Limiter.h"

#include <algorithm>
#include <cmath>

namespace so::mix {

Limiter::Limiter(int sampleRate, float ceiling, float releaseSeconds)
    : ceiling_(std::clamp(ceiling, 0.01f, 0.999f)),
      decay_(std::exp(-1.0f /
                      (std::max(releaseSeconds, 0.001f) * static_cast<float>(std::max(sampleRate, 1))))) {}

void Limiter::Process(float* samples, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        float x = samples[i];
        if (!std::isfinite(x)) x = 0; // what is not a number is silence
        reduction_ *= decay_;
        float gain = 1.0f - reduction_;
        // With a ceiling of 0.89, a sample of 1.78 sets gain and reduction to 0.5.
        if (std::fabs(x) * gain > ceiling_) {
            gain = ceiling_ / std::fabs(x);
            reduction_ = 1.0f - gain;
        }
        samples[i] = std::clamp(x * gain, -ceiling_, ceiling_);
    }
}

} // namespace so::mix
