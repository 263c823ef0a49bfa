/*
 * Walks the scene tree and keeps what the hit test gives a tap to, then picks among those targets
 * by direction or by distance from the centre. Screen bounds and hit tests count y from the
 * bottom, while targets count it from the top, so TapPoint converts between the two. A list
 * describes the scene at the moment it was built and holds plain object pointers, so it should not
 * outlive a scene change. The two pickers touch no engine state and return an index into the list
 * they were given.
 */
#include "screens/FocusTargets.h"

#include "platform/Engine.h"
#include "platform/View.h"
#include "platform/Widgets.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
// A slider counts even when the same object's button is not interactable; a sprite needs a
// collider and an alpha above 0.05.
bool Focusable(const GameObject* o) {
    if (o->isUI) return (o->button && o->button->interactable) || o->slider;
    return o->sprite && o->sprite->collider && o->sprite->color.a > 0.05f;
}

// Where on the object a tap reaches it: its centre if the hit test gives it the tap there, else
// the first of a grid of points over its on-screen part that does.
bool TapPoint(Engine& e, GameObject* o, FocusTarget& t) {
    const float w = e.screenWidth, h = e.screenHeight;
    const LocalRect b = ScreenBoundsOf(o, e.mainCamera(), w, h); // bottom-left origin
    t.object = o;
    // On a screen 1080 high, bounds from y 100 to 300 become top 780 and bottom 980. These are
    // filled in before any return, so a false result still leaves them written.
    t.left = b.x0, t.right = b.x1, t.top = h - b.y1, t.bottom = h - b.y0;
    // Only the on-screen part is sampled, while the stored bounds stay unclipped, so a target's
    // centre can lie off the screen.
    const float x0 = std::max(b.x0, 0.0f), x1 = std::min(b.x1, w);
    const float y0 = std::max(b.y0, 0.0f), y1 = std::min(b.y1, h);
    if (x0 >= x1 || y0 >= y1) return false;
    auto hits = [&](float fx, float fy) {
        const float x = x0 + (x1 - x0) * fx, y = y0 + (y1 - y0) * fy;
        // A hit on anything else, even a child of the object, counts as a miss.
        if (HitTest(e.scene(), e.mainCamera(), x, y, w, h) != o) return false;
        t.x = x, t.y = h - y;
        return true;
    };
    if (hits(0.5f, 0.5f)) return true;
    // Samples sit at 0.1, 0.3, 0.5, 0.7 and 0.9 of each side, so a part showing only between them
    // is not found.
    constexpr int kGrid = 5;
    for (int j = 0; j < kGrid; ++j)
        for (int i = 0; i < kGrid; ++i)
            if (hits((static_cast<float>(i) + 0.5f) / kGrid, (static_cast<float>(j) + 0.5f) / kGrid))
                return true;
    return false;
}

void Collect(Engine& e, GameObject* o, std::vector<FocusTarget>& out) {
    // An inactive object ends the walk here, which drops its whole subtree.
    if (!o->activeSelf() || o->markedForDestroy()) return;
    FocusTarget t;
    if (Focusable(o) && TapPoint(e, o, t)) out.push_back(t);
    for (size_t i = 0; i < o->childCount(); ++i) Collect(e, o->child(i), out);
}
} // namespace

std::vector<FocusTarget> FocusTargets(Engine& engine) {
    std::vector<FocusTarget> out;
    for (const auto& root : engine.scene().roots()) Collect(engine, root.get(), out);
    return out;
}

bool FocusTargetOf(Engine& engine, GameObject* object, FocusTarget& out) {
    // No walk from the root has checked the parents here, hence the test of the whole hierarchy.
    if (!object || !object->activeInHierarchy() || object->markedForDestroy() || !Focusable(object))
        return false;
    return TapPoint(engine, object, out);
}

int NearestInDirection(const std::vector<FocusTarget>& targets, const FocusTarget& from, FocusDirection dir) {
    const bool horizontal = dir == FocusDirection::Left || dir == FocusDirection::Right;
    // Target y grows downwards, so Down is the positive direction.
    const float sign = dir == FocusDirection::Right || dir == FocusDirection::Down ? 1.0f : -1.0f;
    int best = -1;
    float bestScore = std::numeric_limits<float>::max();
    for (size_t i = 0; i < targets.size(); ++i) {
        const FocusTarget& t = targets[i];
        if (t.object == from.object) continue;
        const float along = sign * (horizontal ? t.centreX() - from.centreX() : t.centreY() - from.centreY());
        // Less than a pixel ahead is treated as level, so Up and Down skip things in the same row.
        if (along < 1) continue;
        // Sideways: the gap between the two extents across the direction (none when they overlap),
        // and the offset of the centres to choose among those in line.
        const float gap = horizontal ? std::max({0.0f, t.top - from.bottom, from.top - t.bottom})
                                     : std::max({0.0f, t.left - from.right, from.left - t.right});
        const float offset =
            std::fabs(horizontal ? t.centreY() - from.centreY() : t.centreX() - from.centreX());
        // A target 100 ahead, in line but 20 off centre, scores 105; one 60 ahead with a gap of 30
        // and an offset of 50 scores 162.5 and loses.
        const float score = along + 3 * gap + 0.25f * offset;
        if (score < bestScore) bestScore = score, best = static_cast<int>(i);
    }
    return best;
}

int NearestToCentre(const std::vector<FocusTarget>& targets, float screenW, float screenH) {
    int best = -1;
    float bestDistance = std::numeric_limits<float>::max();
    for (size_t i = 0; i < targets.size(); ++i) {
        const float dx = targets[i].centreX() - screenW / 2, dy = targets[i].centreY() - screenH / 2;
        // Squared distance orders the same as distance; on a tie the earlier target stays.
        const float d = dx * dx + dy * dy;
        if (d < bestDistance) bestDistance = d, best = static_cast<int>(i);
    }
    return best;
}
