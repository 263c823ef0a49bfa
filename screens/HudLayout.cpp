/*
 * Shrinks groups of HUD elements until they clear the areas where order carts can appear. Start
 * records each element's authored place and measures the carts, and both must be done before
 * LayOut can use them. Update compares the screen size and shown elements with those of the last
 * layout and runs LayOut again only on a difference. Since every pass scales from the authored
 * values, repeated layouts do not add up. Groups are settled one after another, and a later group
 * gives way to those already placed.
 */
#include "screens/HudLayout.h"

#include "customers/CustomersManager.h"
#include "platform/Engine.h"
#include "platform/Manager.h"

#include <algorithm>
#include <cmath>

namespace {
// The comparisons are strict, so rectangles that only share an edge do not overlap.
bool Overlap(const LocalRect& a, const LocalRect& b) {
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

LocalRect Grown(LocalRect r, float by) { return {r.x0 - by, r.y0 - by, r.x1 + by, r.y1 + by}; }

void Include(LocalRect& into, bool& any, const LocalRect& r) {
    // The first rectangle replaces the initial zeros, which would otherwise stretch the union to
    // the origin.
    if (!any) into = r;
    into = {std::min(into.x0, r.x0), std::min(into.y0, r.y0), std::max(into.x1, r.x1),
            std::max(into.y1, r.y1)};
    any = true;
}

// The world rectangle of every sprite under `o`, around `origin`.
void SpriteArea(const GameObject* o, const Vec3& origin, LocalRect& area, bool& any) {
    if (o->sprite) {
        const Affine m = o->WorldMatrix();
        const LocalRect r = RectOf(o);
        // All four corners are transformed because a rotated sprite's extent can come from any of
        // them. Active state is not checked, so hidden sprites count too.
        for (Vec3 corner :
             {Vec3{r.x0, r.y0, 0}, Vec3{r.x1, r.y0, 0}, Vec3{r.x0, r.y1, 0}, Vec3{r.x1, r.y1, 0}}) {
            const Vec3 w = m.Apply(corner);
            Include(area, any, {w.x - origin.x, w.y - origin.y, w.x - origin.x, w.y - origin.y});
        }
    }
    for (size_t i = 0; i < o->childCount(); ++i) SpriteArea(o->child(i), origin, area, any);
}

bool SameAnchor(const GameObject* a, const GameObject* b) {
    // The match is exact: anchors that differ even slightly make separate groups.
    return a->anchor.x == b->anchor.x && a->anchor.y == b->anchor.y;
}
} // namespace

HudLayout* HudLayout::Instance() { return FindManager<HudLayout>(); }

void HudLayout::Start() {
    if (m_Hud)
        for (size_t i = 0; i < m_Hud->childCount(); ++i) {
            GameObject* e = m_Hud->child(i);
            // Stretched elements are left out: they are neither scaled nor avoided by the others.
            if (e->isUI && !e->stretchWidth && !e->stretchHeight)
                authored_.push_back({e, e->localPosition, e->localScale});
        }
    // The carts are measured at rest, before any has popped open: the same for every order point.
    if (CustomersManager* cm = CustomersManager::Instance()) {
        // Each customer with a cart adds one area, relative to its own position so that it can be
        // moved to any order point.
        LocalRect area{};
        bool any = false;
        for (const Customer* c : cm->m_Customers)
            if (c && c->m_OrderCartObj) SpriteArea(c->m_OrderCartObj, c->gameObject()->position(), area, any);
        if (any) cartAreas_.push_back(area);
    }
    LayOut();
}

void HudLayout::Update() {
    const Engine* e = Engine::Current();
    // The size check comes first because it keeps the loop below from indexing past the end of
    // laidOutShown_.
    bool changed = e->screenWidth != laidOutWidth_ || e->screenHeight != laidOutHeight_ ||
                   laidOutShown_.size() != authored_.size();
    for (size_t i = 0; !changed && i < authored_.size(); ++i)
        changed = authored_[i].element->activeSelf() != laidOutShown_[i];
    if (changed) LayOut();
}

std::vector<LocalRect> HudLayout::BubbleAreas() const {
    std::vector<LocalRect> areas;
    const Engine* e = Engine::Current();
    const CustomersManager* cm = CustomersManager::Instance();
    if (!cm) return areas;
    // Every cart is tried at every point, so 3 points and 4 carts give 12 areas, whichever
    // customer ends up where.
    for (const customerPositions& point : cm->m_CustomersOrderPoints)
        for (const LocalRect& cart : cartAreas_) {
            const Vec3 p = point.m_OrderPos;
            const Vec3 a = WorldToScreenPoint(e->mainCamera(), {p.x + cart.x0, p.y + cart.y0, 0},
                                              e->screenWidth, e->screenHeight);
            const Vec3 b = WorldToScreenPoint(e->mainCamera(), {p.x + cart.x1, p.y + cart.y1, 0},
                                              e->screenWidth, e->screenHeight);
            areas.push_back({std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)});
        }
    return areas;
}

void HudLayout::LayOut() {
    const Engine* e = Engine::Current();
    laidOutWidth_ = e->screenWidth, laidOutHeight_ = e->screenHeight;
    laidOutShown_.clear();
    for (const Authored& a : authored_) laidOutShown_.push_back(a.element->activeSelf());

    const GameObject* canvas = e->canvas();
    // The margin is in UI units and the bounds in pixels: a margin of 6 at a canvas scale of 1.5
    // grows each bubble by 9 pixels.
    const float pixelsPerUnit = canvas ? std::fabs(canvas->localScale.x) : 1;
    std::vector<LocalRect> keepOut;
    for (const LocalRect& r : BubbleAreas()) keepOut.push_back(Grown(r, m_Margin * pixelsPerUnit));

    auto bounds = [&](const GameObject* o) {
        return ScreenBoundsOf(o, e->mainCamera(), e->screenWidth, e->screenHeight);
    };
    std::vector<bool> placed(authored_.size(), false);
    for (size_t first = 0; first < authored_.size(); ++first) {
        if (placed[first]) continue;
        std::vector<size_t> group;
        // Hidden elements join their group and are scaled with it, though the clearance test skips
        // them.
        for (size_t i = first; i < authored_.size(); ++i)
            if (!placed[i] && SameAnchor(authored_[i].element, authored_[first].element)) group.push_back(i);
        // Bounds are read from the live transforms, so each trial scale must be written before
        // this is called. Members of the group are not yet marked placed, so they are not tested
        // against one another.
        auto clear = [&] {
            for (size_t i : group) {
                if (!authored_[i].element->activeSelf()) continue;
                const LocalRect r = bounds(authored_[i].element);
                for (const LocalRect& k : keepOut)
                    if (Overlap(r, k)) return false;
                for (size_t j = 0; j < authored_.size(); ++j)
                    if (placed[j] && authored_[j].element->activeSelf() &&
                        Overlap(r, bounds(authored_[j].element)))
                        return false;
            }
            return true;
        };
        // The largest scale, in steps of a hundredth, at which the group is clear.
        for (int step = 100;; --step) {
            // With a minimum of 0.5 the trials run 1, 0.99, 0.98 and so on. The clamp guarantees
            // an end: at 0.5 the loop stops without testing, so the group may still overlap
            // something there.
            const float s = std::max(m_MinScale, static_cast<float>(step) / 100);
            for (size_t i : group) {
                Authored& a = authored_[i];
                // Scaling offset and size by the same factor keeps the group's proportions about
                // its anchor: at 0.8 an offset of (-100, -40) becomes (-80, -32). Depth is left
                // alone.
                a.element->localPosition = {a.position.x * s, a.position.y * s, a.position.z};
                a.element->localScale = {a.scale.x * s, a.scale.y * s, a.scale.z};
            }
            if (s <= m_MinScale || clear()) break;
        }
        // From here on the groups that follow must keep clear of this one.
        for (size_t i : group) placed[i] = true;
    }
}
