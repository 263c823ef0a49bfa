#include "screens/Notice.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"

#include <cstdint>
#include <unordered_map>

namespace notice {
void HideLater(Component* owner, GameObject* notice) {
    if (!owner || !notice) return;
    // Each showing gets a number; only the hide of the latest showing acts. The delayed call dies
    // with the scene, together with the notice it would hide.
    static std::unordered_map<const GameObject*, uint64_t> latest;
    const uint64_t mine = ++latest[notice];
    InvokeLater(
        owner,
        [shown = ObjectHandle(notice), mine] {
            if (GameObject* o = shown.get(); o && latest[o] == mine) o->SetActive(false);
        },
        kSeconds);
}
} // namespace notice
