/*
 * Raises sorting orders and later puts the old ones back from two lists: the roots lifted, and a
 * record for each raise of a sprite.
 */
#include "tutorial/LiftedSprites.h"

#include <algorithm>

void LiftedSprites::Lift(GameObject* root, int amount, bool withChildren) {
    if (!root) return;
    roots_.push_back(root);
    LiftTree(root, amount, withChildren);
}

void LiftedSprites::LiftTree(GameObject* o, int amount, bool withChildren) {
    if (o->sprite) {
        lifted_.push_back({o, o->sprite->sortingOrder});
        o->sprite->sortingOrder += amount;
    }
    if (withChildren)
        for (size_t i = 0; i < o->childCount(); ++i) LiftTree(o->child(i), amount, true);
}

void LiftedSprites::Restore() {
    for (const ObjectHandle& root : roots_)
        if (GameObject* o = root.get()) RestoreTree(o);
    roots_.clear();
    lifted_.clear();
}

void LiftedSprites::RestoreTree(GameObject* o) {
    if (o->sprite) {
        // The first record of an object holds its order from before any lift of this step.
        const ObjectHandle self(o);
        auto isSelf = [&self](const Lifted& l) { return l.object == self; };
        auto first = std::find_if(lifted_.begin(), lifted_.end(), isSelf);
        if (first != lifted_.end()) {
            o->sprite->sortingOrder = first->order;
            // Roots may overlap: a sprite at order 3 lifted twice by 500 goes back to 3, and with
            // its records gone a second visit changes nothing.
            lifted_.erase(std::remove_if(first, lifted_.end(), isSelf), lifted_.end());
        }
    }
    // Also walks below roots lifted without their children; a sprite with no record keeps its
    // order.
    for (size_t i = 0; i < o->childCount(); ++i) RestoreTree(o->child(i));
}
