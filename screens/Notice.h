// A notice shown for a moment: it hides itself a little while after it was last shown, so that
// it never lingers over play.
#pragma once

class Component;
class GameObject;

namespace notice {
constexpr float kSeconds = 2.5f;

// Hides notice kSeconds from now, unless it is shown again (with this call) before then.
void HideLater(Component* owner, GameObject* notice);
} // namespace notice
