/*
 * Shows placed food travelling to its dish. A copy of the picture is made at the scene root, given
 * the original's world rotation and scale, set at the starting point and tweened to the original's
 * position, where it is destroyed.
 */
#include "kitchen/FoodFlight.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Tween.h"
#include "save/Motion.h"

namespace {
// Drawn this far above the picture it copies: over the counter, the stations and the dishes.
constexpr int kRaise = 60;

// Children are raised by the same amount as their parent, so layered pictures keep their order
// among themselves.
void Prepare(GameObject* obj) {
    if (obj->sprite) {
        obj->sprite->sortingOrder += kRaise;
        obj->sprite->raycastTarget = false;
    }
    for (size_t i = 0; i < obj->childCount(); ++i) Prepare(obj->child(i));
}
} // namespace

namespace food_flight {
GameObject* Fly(const GameObject* landed, const Vec3& from) {
    Engine* engine = Engine::Current();
    if (!engine || !landed) return nullptr;
    Scene& scene = engine->scene();
    const Affine world = landed->WorldMatrix();
    const Vec3 to = landed->position();
    GameObject* copy = scene.Instantiate(landed, nullptr);
    copy->name = kName;
    copy->SetActive(true);
    // The copy has no parent, so the scale and rotation inherited from the dish must be written
    // into its own local values.
    copy->localRotation = {0, 0, world.RotationDegrees()};
    copy->localScale = {world.ScaleX(), world.ScaleY(), 1};
    Prepare(copy);
    copy->SetPosition({from.x, from.y, to.z});
    Tweens::Move(copy, to, motion::Seconds(kSeconds))
        .SetEase(Ease::OutCirc)
        .OnComplete([flying = ObjectHandle(copy)] {
            if (Engine* e = Engine::Current()) e->scene().Destroy(flying.get());
        });
    return copy;
}
} // namespace food_flight
