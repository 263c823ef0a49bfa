// Internal to the painter's files (platform/sdl/Painter*.cpp): what more than one of them uses.
#pragma once

#include "platform/GameObject.h"
#include "platform/Math.h"

#include <SDL.h>

#include <cmath>
#include <cstddef>

namespace sdl::painter {

inline constexpr float kStepBase = 1.25f; // sizes of tweened texts and pictures grow in steps of this factor
inline constexpr size_t kMaxTexts = 512;

// A colour channel from 0..1 to 0..255.
inline Uint8 ToByte(float v) { return static_cast<Uint8>(v <= 0 ? 0 : v >= 1 ? 255 : v * 255.0f + 0.5f); }

inline float ColumnLength(float x, float y) { return std::sqrt(x * x + y * y); }

inline SDL_Color Tinted(const Color& c, float tint) {
    return {ToByte(c.r * tint), ToByte(c.g * tint), ToByte(c.b * tint), ToByte(c.a)};
}

inline SDL_FPoint Apply(const Affine& m, float x, float y) {
    return {m.a * x + m.c * y + m.tx, m.b * x + m.d * y + m.ty};
}

} // namespace sdl::painter
