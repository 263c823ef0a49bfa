// The look of a button that cannot act now: greyed and faded, with everything on it.
#pragma once

#include "platform/GameObject.h"

namespace screens {
inline void SetDimmed(GameObject* o, bool dimmed) {
    if (!o) return;
    if (o->sprite) o->sprite->color = dimmed ? Color{0.62f, 0.62f, 0.62f, 0.55f} : Color{};
    for (size_t i = 0; i < o->childCount(); ++i) SetDimmed(o->child(i), dimmed);
}
} // namespace screens
