// The sprites a guided step lifted above the dark layer, so that exactly those go back to their
// own sorting orders when the step ends.
#pragma once

#include "platform/GameObject.h"

#include <vector>

class LiftedSprites {
public:
    // Adds `amount` to the sorting order of the object's sprite and, when asked, of every sprite
    // below it, remembering each one's order before.
    void Lift(GameObject* root, int amount, bool withChildren);
    // Gives every lifted sprite still in its lifted hierarchy its order from before the lift.
    // An object destroyed meanwhile is gone, even if a copy was made again in its place.
    void Restore();
    bool empty() const { return lifted_.empty(); }

private:
    struct Lifted {
        ObjectHandle object;
        int order;
    };
    void LiftTree(GameObject* o, int amount, bool withChildren);
    void RestoreTree(GameObject* o);

    std::vector<ObjectHandle> roots_;
    std::vector<Lifted> lifted_;
};
