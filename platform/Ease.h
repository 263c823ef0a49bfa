// Ease curves by their standard names; each maps progress t in [0, 1] to an eased value that
// starts at 0 and ends at 1.
#pragma once

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    OutCirc,
    OutBounce,
    OutElastic,
    InOutElastic,
    Flash,
    InFlash,
    OutFlash,
};

float Evaluate(Ease ease, float t);
