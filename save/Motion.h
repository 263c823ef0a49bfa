// How things move with reduced motion on: no wobbles, shakes, pulses or endless swings, and
// entrances and flights half as long, with plain eases instead of springy ones.
#pragma once

#include "platform/Ease.h"
#include "save/GlobalInfo.h"

namespace motion {
inline bool Reduced() { return GlobalInfo::g_ReducedMotion; }
// The seconds an entrance or a flight takes.
inline float Seconds(float authored) { return Reduced() ? authored * 0.5f : authored; }
// A springy or flashing ease becomes a plain one.
inline Ease Calm(Ease authored) { return Reduced() ? Ease::OutSine : authored; }
} // namespace motion
