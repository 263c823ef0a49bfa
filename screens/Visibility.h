// Null-safe showing, hiding and texts of scene objects: a reference the content left empty is
// simply skipped, so the screens and the kitchen never test for it themselves.
#pragma once

#include "platform/GameObject.h"

#include <string>

namespace vis {
inline void Show(GameObject* o, bool on = true) {
    if (o) o->SetActive(on);
}
inline void Hide(GameObject* o) { Show(o, false); }
inline void SetText(GameObject* o, const std::string& text) {
    if (o && o->text) o->text->text = text;
}
inline GameObject* FirstChild(GameObject* o) { return o ? o->child(0) : nullptr; }
} // namespace vis
