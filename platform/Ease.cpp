#include "platform/Ease.h"

#include <cmath>

namespace {
constexpr float kPi = 3.14159265358979f;

float OutBounce(float t) {
    const float n1 = 7.5625f, d1 = 2.75f;
    if (t < 1 / d1) return n1 * t * t;
    if (t < 2 / d1) {
        t -= 1.5f / d1;
        return n1 * t * t + 0.75f;
    }
    if (t < 2.5f / d1) {
        t -= 2.25f / d1;
        return n1 * t * t + 0.9375f;
    }
    t -= 2.625f / d1;
    return n1 * t * t + 0.984375f;
}

// Flash eases run toward the end in `flashes` segments that alternately go forward and back
// (an odd count ends on the target); inside a segment the power is plain (Flash), accelerating
// (InFlash) or decelerating (OutFlash). Our default is one flash, so the three reduce to linear,
// quadratic-in and quadratic-out motion.
float FlashEase(float t, int flashes, int power) {
    if (t <= 0) return 0;
    if (t >= 1) return flashes % 2 == 1 ? 1.0f : 0.0f;
    float scaled = t * static_cast<float>(flashes);
    int segment = static_cast<int>(std::floor(scaled));
    float s = scaled - static_cast<float>(segment);
    float shaped = power < 0 ? s * s : power > 0 ? 1 - (1 - s) * (1 - s) : s;
    return segment % 2 == 0 ? shaped : 1 - shaped;
}

constexpr int kFlashes = 1;
} // namespace

float Evaluate(Ease ease, float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InSine:
        return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine:
        return std::sin(t * kPi / 2);
    case Ease::InOutSine:
        return -(std::cos(kPi * t) - 1) / 2;
    case Ease::OutCirc:
        return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::OutBounce:
        return OutBounce(t);
    case Ease::OutElastic: {
        const float c4 = 2 * kPi / 3;
        return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * c4) + 1;
    }
    case Ease::InOutElastic: {
        const float c5 = 2 * kPi / 4.5f;
        return t < 0.5f ? -(std::pow(2.0f, 20 * t - 10) * std::sin((20 * t - 11.125f) * c5)) / 2
                        : (std::pow(2.0f, -20 * t + 10) * std::sin((20 * t - 11.125f) * c5)) / 2 + 1;
    }
    case Ease::Flash:
        return FlashEase(t, kFlashes, 0);
    case Ease::InFlash:
        return FlashEase(t, kFlashes, -1);
    case Ease::OutFlash:
        return FlashEase(t, kFlashes, 1);
    }
    return t;
}
