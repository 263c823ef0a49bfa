/*
 * Converts between world units and screen pixels around an orthographic camera, and finds the
 * object under a screen point. PixelsPerUnit sets the scale for both directions, and ToScreen
 * combines it with the object's world matrix into one local-to-pixel transform. Screen bounds push
 * a rectangle's corners forward through that transform, while hit tests bring the point back
 * through its inverse. HitTest walks the scene roots in order with one shared Hits record, so the
 * visiting order settles ties.
 */
#include "platform/View.h"

#include "platform/Scene.h"

#include <algorithm>

// The camera's position lands at the screen centre. At 100 pixels per unit on a screen 800 wide, a
// point 2 units right of the camera gets x = 2 * 100 + 400 = 600. z stays in world units, as an
// offset from the camera.
Vec3 WorldToScreenPoint(const GameObject* cam, const Vec3& world, float screenW, float screenH) {
    float ppu = PixelsPerUnit(cam, screenH);
    Vec3 c = cam ? cam->position() : Vec3{};
    return {(world.x - c.x) * ppu + screenW / 2, (world.y - c.y) * ppu + screenH / 2, world.z - c.z};
}

Vec3 ScreenToWorldPoint(const GameObject* cam, const Vec3& screen, float screenW, float screenH) {
    float ppu = PixelsPerUnit(cam, screenH);
    Vec3 c = cam ? cam->position() : Vec3{};
    return {(screen.x - screenW / 2) / ppu + c.x, (screen.y - screenH / 2) / ppu + c.y, screen.z + c.z};
}

// orthographicSize is half the visible height, hence the doubling: size 5 on a screen 1000 high
// gives 100. A size of zero or below gives 1 instead of being divided by.
float PixelsPerUnit(const GameObject* cam, float screenH) {
    float ortho = cam && cam->camera ? cam->camera->orthographicSize : 5.0f;
    return ortho > 0 ? screenH / (2 * ortho) : 1.0f;
}

// The pivot is a fraction of the size and marks the local origin: width 4 with pivot x 0.25 spans
// -1 to 3. An object that is neither UI nor has a sprite gets an empty rectangle at its origin.
LocalRect RectOf(const GameObject* obj) {
    float w = 0, h = 0, px = 0.5f, py = 0.5f;
    if (obj->isUI) {
        w = obj->rectSize.x, h = obj->rectSize.y;
        if (obj->sprite) px = obj->sprite->pivot.x, py = obj->sprite->pivot.y;
    } else if (obj->sprite) {
        w = obj->sprite->size.x, h = obj->sprite->size.y;
        px = obj->sprite->pivot.x, py = obj->sprite->pivot.y;
    }
    return {-px * w, -py * h, (1 - px) * w, (1 - py) * h};
}

namespace {
bool Contains(const GameObject* obj, const Affine& toScreen, float x, float y) {
    // Testing in local space keeps a rotated rectangle exact, where its screen bounds would also
    // accept the empty corners. Edges count as inside.
    Vec3 local = toScreen.Inverse().Apply({x, y, 0});
    LocalRect r = RectOf(obj);
    return local.x >= r.x0 && local.x <= r.x1 && local.y >= r.y0 && local.y <= r.y1;
}

// Affine from an object's local space to screen pixels.
Affine ToScreen(const GameObject* obj, const GameObject* cam, float screenW, float screenH) {
    if (obj->isUI) return obj->WorldMatrix();
    float ppu = PixelsPerUnit(cam, screenH);
    Vec3 c = cam ? cam->position() : Vec3{};
    Affine view{ppu, 0, 0, ppu, screenW / 2 - c.x * ppu, screenH / 2 - c.y * ppu};
    return view * obj->WorldMatrix();
}

bool TakesUITaps(const GameObject* o) {
    return o->button || o->slider || (o->sprite && o->sprite->raycastTarget);
}

struct Hits {
    GameObject* ui = nullptr;
    GameObject* world = nullptr;
    int worldOrder = 0;
};

// Whether an active child of `o` (or one of theirs) draws a sprite at the screen point, and the
// highest sorting order among those that do: the food on a dish is drawn above the dish.
bool ChildDrawnAt(const GameObject* o, const GameObject* cam, float x, float y, float w, float h,
                  int& order) {
    bool found = false;
    for (size_t i = 0; i < o->childCount(); ++i) {
        const GameObject* c = o->child(i);
        if (!c->activeSelf() || c->markedForDestroy() || c->isUI) continue;
        if (c->sprite && Contains(c, ToScreen(c, cam, w, h), x, y)) {
            // The first hit sets the order outright; a maximum with the initial 0 would hide a
            // negative sorting order.
            order = found ? std::max(order, c->sprite->sortingOrder) : c->sprite->sortingOrder;
            found = true;
        }
        int below = 0;
        if (ChildDrawnAt(c, cam, x, y, w, h, below)) {
            order = found ? std::max(order, below) : below;
            found = true;
        }
    }
    return found;
}

void Walk(GameObject* o, const GameObject* cam, float x, float y, float w, float h, Hits& hits) {
    if (!o->activeSelf() || o->markedForDestroy()) return;
    // Outside a mask neither the masking rectangle nor anything under it is there to tap.
    if (o->isUI && o->masksChildren && !Contains(o, ToScreen(o, cam, w, h), x, y)) return;
    if (o->isUI) {
        // A later hit replaces an earlier one without comparison, so a child wins over its parent
        // and a later sibling over an earlier one.
        if (TakesUITaps(o) && Contains(o, ToScreen(o, cam, w, h), x, y)) hits.ui = o;
    } else if (o->sprite && o->sprite->collider) {
        int order = o->sprite->sortingOrder, childOrder = 0;
        bool at = Contains(o, ToScreen(o, cam, w, h), x, y);
        if (o->sprite->tapsOnChildren && ChildDrawnAt(o, cam, x, y, w, h, childOrder)) {
            // When only a child is under the point, its order stands alone. With both hit, a
            // parent at 2 and a child at 5 compete as 5.
            order = at ? std::max(order, childOrder) : childOrder;
            at = true;
        }
        // The null check lets a first hit with a negative order in, since worldOrder starts at 0;
        // >= gives equal orders to the object visited later.
        if (at && (!hits.world || order >= hits.worldOrder)) {
            hits.world = o;
            hits.worldOrder = order;
        }
    }
    for (size_t i = 0; i < o->childCount(); ++i) Walk(o->child(i), cam, x, y, w, h, hits);
}
} // namespace

LocalRect ScreenBoundsOf(const GameObject* obj, const GameObject* cam, float screenW, float screenH) {
    Affine m = ToScreen(obj, cam, screenW, screenH);
    LocalRect r = RectOf(obj);
    Vec3 corners[] = {m.Apply({r.x0, r.y0, 0}), m.Apply({r.x1, r.y0, 0}), m.Apply({r.x0, r.y1, 0}),
                      m.Apply({r.x1, r.y1, 0})};
    // Starts from a real corner, since starting from zero would stretch the bounds to the screen
    // origin.
    LocalRect out{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    for (const Vec3& p : corners) {
        out.x0 = std::min(out.x0, p.x), out.x1 = std::max(out.x1, p.x);
        out.y0 = std::min(out.y0, p.y), out.y1 = std::max(out.y1, p.y);
    }
    return out;
}

bool RectangleContainsScreenPoint(const GameObject* uiObj, float x, float y) {
    return Contains(uiObj, uiObj->WorldMatrix(), x, y);
}

GameObject* HitTest(const Scene& scene, const GameObject* cam, float x, float y, float screenW,
                    float screenH) {
    Hits hits;
    for (const auto& r : scene.roots()) Walk(r.get(), cam, x, y, screenW, screenH, hits);
    return hits.ui ? hits.ui : hits.world;
}
