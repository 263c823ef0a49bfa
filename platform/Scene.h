// The loaded scene: the roots of the object tree, in scene order, and the component life cycle.
// Objects are destroyed at the end of the frame in which they were marked.
#pragma once

#include "platform/GameObject.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class Scene {
public:
    Scene();
    ~Scene();

    GameObject* CreateObject(const std::string& name, GameObject* parent = nullptr);
    // A deep copy of original (its children, widgets and components) placed under parent as
    // the last child, keeping the original's local values. The copies' components are awoken.
    // Copies of pictures (objects without components, animators, cameras, sliders or buttons,
    // down to their last child) are kept when destroyed and made again in place: a copy made so
    // holds exactly what a fresh one would.
    GameObject* Instantiate(const GameObject* original, GameObject* parent);
    size_t spareCopies() const { return spare_.size(); }
    // Marks obj and everything below it; they go at the end of the frame.
    void Destroy(GameObject* obj);

    // An object by a "/"-separated path of names from a root, or nullptr.
    GameObject* Find(const std::string& path) const;
    Component* FindComponent(const std::string& typeName) const;
    template <class T>
    T* FindComponent() const {
        T* found = nullptr;
        ForEach([&](GameObject* o) {
            if (!found)
                for (const auto& c : o->components())
                    if (!c->removed())
                        if (auto* t = dynamic_cast<T*>(c.get())) {
                            found = t;
                            break;
                        }
        });
        return found;
    }
    // Every object, depth first in scene order.
    void ForEach(const std::function<void(GameObject*)>& fn) const;
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }

    // Changes on every load of the scene, across the whole run.
    uint64_t generation() const { return generation_; }

    // Life-cycle steps, called by the engine. Each walks the tree as it stood when the walk began:
    // objects added, moved or destroyed by the components it calls are not visited (or are
    // visited at their old place) until the next walk, so no object is skipped or seen twice.
    void AwakeNew();
    void RunStarts();
    void RunUpdates();
    void FlushDestroyed();

    // Reload support.
    void Keep(GameObject* root);
    void ClearForReload();
    // Destroys every object, kept ones too (the engine is shutting down).
    void DestroyAll();

    // Called when a component is taken off or destroyed, so nothing it owns runs again.
    std::function<void(Component*)> onComponentGone;
    std::function<void(GameObject*)> onObjectGone;
    void OnComponentRemoved(Component* c);

private:
    friend class GameObject;
    GameObject* CopyTree(const GameObject* original, GameObject* parent);
    // One object of a walk's fixed order, with the entry of its parent (-1 for the top).
    struct WalkEntry {
        GameObject* object;
        int parent;
        bool live; // active (or not asked) and not destroyed, down from the top of the walk
    };
    void Collect(GameObject* o, int parent, std::vector<WalkEntry>& out);
    // Visits the objects below top (every root when top is null) in the order they had when the
    // walk began; with activeOnly, inactive and destroyed objects and everything below them are
    // skipped, judged as the walk reaches them.
    template <class Visit>
    void Walk(GameObject* top, bool activeOnly, Visit visit);
    void AwakeTree(GameObject* o);
    // Ends the life of o and everything below it: OnDestroy, then nothing of theirs runs again.
    void EndLife(GameObject* o);
    void EndLife(Component* c);
    // Takes the marked objects and the removed components out of the tree.
    void Detach(std::vector<std::unique_ptr<GameObject>>& list,
                std::vector<std::unique_ptr<GameObject>>& objects,
                std::vector<std::unique_ptr<Component>>& components);
    // Destroys the roots that are not kept (all of them with keepKept false) until none is left.
    void DestroyRoots(bool keepKept);

    // A destroyed copy of a picture made again from original (a root, as CopyTree leaves a
    // copy), or nullptr.
    GameObject* Reuse(const GameObject* original);
    static bool IsPicture(const GameObject& o, bool skipDoomed);
    static bool SameShape(const GameObject& copy, const GameObject& original);
    void Refill(GameObject& copy, const GameObject& original);
    // Keeps the destroyed copies of pictures in o (o itself or below it) for Reuse.
    void KeepSpares(std::unique_ptr<GameObject>& o);

    std::vector<std::unique_ptr<GameObject>> roots_;
    std::vector<std::unique_ptr<GameObject>> spare_; // destroyed copies of pictures, for Reuse
    // What FlushDestroyed takes out of the tree, kept from frame to frame for their capacity.
    std::vector<std::unique_ptr<GameObject>> doomedObjects_;
    std::vector<std::unique_ptr<Component>> doomedComponents_;
    bool flushing_ = false;
    // Walk orders, one per nesting level (a copy made during a tick is awoken inside that walk).
    std::vector<std::unique_ptr<std::vector<WalkEntry>>> walkBuffers_;
    size_t walkDepth_ = 0;
    std::vector<GameObject*> kept_;
    uint64_t generation_;
    bool anyDestroyed_ = false;
    bool anyRemoved_ = false;
};
