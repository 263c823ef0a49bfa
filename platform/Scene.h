// The loaded scene: the roots of the object tree, in scene order, and the component life cycle.
// Objects are destroyed at the end of the frame in which they were marked.
#pragma once

#include "platform/GameObject.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// AddressSanitizer sees a use of a destroyed object only once its memory is freed, so under it
// copies of pictures are not kept for reuse.
#if defined(__SANITIZE_ADDRESS__)
#define SHORTORDER_ADDRESS_CHECKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SHORTORDER_ADDRESS_CHECKS 1
#endif
#endif

class Scene {
public:
#ifdef SHORTORDER_ADDRESS_CHECKS
    static constexpr bool kKeepsPictureCopies = false;
#else
    static constexpr bool kKeepsPictureCopies = true;
#endif

    Scene();
    ~Scene();

    GameObject* CreateObject(const std::string& name, GameObject* parent = nullptr);
    // A deep copy of original (its children, widgets and components) placed under parent as
    // the last child, keeping the original's local values. The copies' components are awoken.
    // Copies of pictures (objects without components, animators, cameras, sliders or buttons,
    // down to their last child) are kept when destroyed and made again in place: a copy made so
    // holds exactly what a fresh one would, and a new id (kKeepsPictureCopies: not under
    // AddressSanitizer).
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

    // Life-cycle steps, called by the engine. Awake walks the tree as it stood when the walk
    // began. Starts and frame ticks go down lists kept in scene order (the components still to
    // start, the components with an Update of their own); each list is fixed when its step
    // begins, so a component added, copied or moved by the components it calls is not called (or
    // is called at its old place) until the next step, and none is skipped or called twice. A
    // component is called if, when its turn comes, its object is active in the hierarchy and not
    // marked for destruction.
    void AwakeNew();
    void RunStarts();
    void RunUpdates();
    void FlushDestroyed();

    // The objects with an animator, in scene order (active or not).
    const std::vector<GameObject*>& Animated();

    // Tells the scene that objects changed in a way it cannot see: a widget (an animator, a
    // stretching rectangle) set on an object already in the scene, or a rectangle resized, as the
    // runner's "set" does. Objects made, copied and moved through the scene need no telling.
    void Changed() {
        ++treeVersion_;
        ++layoutVersion_;
    }
    // Changes whenever the layout of the canvas may have to follow: an object made, or one with a
    // stretching rectangle copied or moved, or Changed().
    uint64_t layoutVersion() const { return layoutVersion_; }
    // Changes whenever an object is made, or one with components or an animator copied or moved.
    uint64_t treeVersion() const { return treeVersion_; }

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
    GameObject* NewObject(const std::string& name, GameObject* parent);
    GameObject* CopyTree(const GameObject* original, GameObject* parent);
    // Called by an object moved to another parent.
    void Moved(const GameObject* o);
    void ListTree(GameObject* o);
    // Builds the lists again from the tree when it changed since they were built.
    void RefreshLists();
    // Takes destroyed objects and removed components off the lists.
    void PruneLists();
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
    void Mark(GameObject* o);
    // Whether a comes before b in scene order (depth first, children in order).
    bool Before(const GameObject* a, const GameObject* b) const;
    // Sorts objects of the tree into scene order, each once.
    void InSceneOrder(std::vector<GameObject*>& list) const;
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
    // The components still to start, the components with an Update, and the animated objects,
    // each in scene order, as of treeVersion_ == listedVersion_.
    std::vector<Component*> unstarted_;
    std::vector<Component*> updaters_;
    std::vector<GameObject*> animated_;
    uint64_t treeVersion_ = 1;
    uint64_t listedVersion_ = 0;
    uint64_t layoutVersion_ = 1;
    // Changes when an object is activated or a component awoken; with treeVersion_, what the last
    // start step saw.
    uint64_t startsVersion_ = 1;
    uint64_t startsChecked_ = 0, startsTree_ = 0;
    std::vector<GameObject*> kept_;
    uint64_t generation_;
    // The objects Destroy was called on (and marked objects moved since), and the objects that had
    // components taken off, since the last end of a frame.
    std::vector<GameObject*> doomed_;
    std::vector<GameObject*> stripped_;
    bool anyDestroyed_ = false;
    bool anyRemoved_ = false;
};
