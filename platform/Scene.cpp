#include "platform/Scene.h"

#include "platform/WidgetTypes.h"

#include <algorithm>
#include <atomic>

namespace {
std::atomic<uint64_t> g_generation{1};

void CopyInto(const GameObject& from, GameObject& to) {
    CopyFields(TransformType(), from, to);
    to.isUI = from.isUI;
    to.SetActive(from.activeSelf());
    for (const WidgetType* w : WidgetTypes())
        if (!w->alias) w->copy(from, to);
}

// At most this many destroyed picture copies wait for reuse; more are freed.
constexpr size_t kMaxSpares = 256;
} // namespace

bool Scene::IsPicture(const GameObject& o, bool skipDoomed) {
    if (!o.components_.empty() || !o.extraWidgets_.empty()) return false;
    if (o.animator || o.camera || o.slider || o.button) return false;
    for (const auto& child : o.children_)
        if (!(skipDoomed && child->destroy_) && !IsPicture(*child, skipDoomed)) return false;
    return true;
}

// Whether copy has the tree a fresh copy of original would have (children being destroyed are
// not copied).
bool Scene::SameShape(const GameObject& copy, const GameObject& original) {
    size_t n = 0;
    for (const auto& child : original.children_) {
        if (child->destroy_) continue;
        if (n >= copy.children_.size() || !SameShape(*copy.children_[n], *child)) return false;
        ++n;
    }
    return n == copy.children_.size();
}

// Gives copy (of the same shape) every value a fresh copy of original gets.
void Scene::Refill(GameObject& copy, const GameObject& original) {
    copy.name = original.name;
    CopyInto(original, copy);
    if (copy.stretchWidth || copy.stretchHeight) ++layoutVersion_; // as CopyTree does
    copy.scene_ = this;
    copy.id_ = ObjectSlots().Acquire(&copy); // a new life: handles to the old one stay gone
    copy.destroy_ = false;
    copy.copiedFrom_ = nullptr;
    size_t n = 0;
    for (const auto& child : original.children_) {
        if (child->destroy_) continue;
        GameObject& c = *copy.children_[n++];
        c.parent_ = &copy;
        Refill(c, *child);
    }
}

Scene::Scene() : generation_(g_generation++) {}
Scene::~Scene() = default;

GameObject* Scene::CreateObject(const std::string& name, GameObject* parent) {
    // Its widgets and flags are set after it is made, so the lists and the layout look again.
    Changed();
    return NewObject(name, parent);
}

GameObject* Scene::NewObject(const std::string& name, GameObject* parent) {
    auto obj = std::make_unique<GameObject>(name);
    obj->scene_ = this;
    obj->parent_ = parent;
    GameObject* raw = obj.get();
    (parent ? parent->children_ : roots_).push_back(std::move(obj));
    return raw;
}

GameObject* Scene::CopyTree(const GameObject* original, GameObject* parent) {
    GameObject* copy = NewObject(original->name, parent);
    CopyInto(*original, *copy);
    if (copy->animator) ++treeVersion_;
    if (copy->stretchWidth || copy->stretchHeight) ++layoutVersion_;
    for (const auto& c : original->components_) {
        if (c->removed()) continue;
        auto clone = c->Clone();
        clone->started_ = false;
        clone->awoken_ = false;
        copy->AddComponent(std::move(clone));
    }
    for (const auto& child : original->children_)
        if (!child->destroy_) CopyTree(child.get(), copy);
    return copy;
}

GameObject* Scene::Reuse(const GameObject* original) {
    if (!IsPicture(*original, true)) return nullptr;
    // Every value is copied again, so any spare of the same shape will do; one copied from the
    // same original already has room for its names.
    size_t found = spare_.size();
    for (size_t i = spare_.size(); i-- > 0;) {
        if (!SameShape(*spare_[i], *original)) continue;
        found = i;
        if (spare_[i]->copiedFrom_ == original) break;
    }
    if (found == spare_.size()) return nullptr;
    std::unique_ptr<GameObject> copy = std::move(spare_[found]);
    spare_[found] = std::move(spare_.back());
    spare_.pop_back();
    Refill(*copy, *original);
    copy->parent_ = nullptr;
    GameObject* raw = copy.get();
    roots_.push_back(std::move(copy));
    return raw;
}

void Scene::KeepSpares(std::unique_ptr<GameObject>& o) {
    if constexpr (!kKeepsPictureCopies) return;
    if (o->copiedFrom_ && IsPicture(*o, false)) {
        if (spare_.size() < kMaxSpares) spare_.push_back(std::move(o));
        return;
    }
    for (auto& child : o->children_) KeepSpares(child);
}

GameObject* Scene::Instantiate(const GameObject* original, GameObject* parent) {
    if (!original) return nullptr;
    // The copy is built apart from the original and moved under its parent afterwards, so that a
    // copy placed inside the original itself is never copied again.
    GameObject* copy = Reuse(original);
    if (!copy) copy = CopyTree(original, nullptr);
    copy->copiedFrom_ = original;
    if (parent)
        copy->SetParent(parent);
    else
        Moved(copy);
    AwakeTree(copy);
    return copy;
}

void Scene::Destroy(GameObject* obj) {
    if (!obj || obj->destroy_) return;
    doomed_.push_back(obj);
    anyDestroyed_ = true;
    Mark(obj);
}

void Scene::Mark(GameObject* o) {
    o->destroy_ = true;
    for (auto& c : o->children_)
        if (!c->destroy_) Mark(c.get());
}

GameObject* Scene::Find(const std::string& path) const {
    size_t slash = path.find('/');
    std::string first = path.substr(0, slash);
    for (const auto& r : roots_) {
        if (r->name != first || r->destroy_) continue;
        if (slash == std::string::npos) return r.get();
        if (GameObject* found = r->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

Component* Scene::FindComponent(const std::string& typeName) const {
    Component* found = nullptr;
    ForEach([&](GameObject* o) {
        if (found) return;
        for (const auto& c : o->components())
            if (!c->removed() && typeName == c->TypeName()) {
                found = c.get();
                return;
            }
    });
    return found;
}

void Scene::ForEach(const std::function<void(GameObject*)>& fn) const {
    std::function<void(GameObject*)> walk = [&](GameObject* o) {
        fn(o);
        for (size_t i = 0; i < o->children_.size(); ++i) walk(o->children_[i].get());
    };
    for (size_t i = 0; i < roots_.size(); ++i) walk(roots_[i].get());
}

namespace {
// Whether a subtree holds something the lists hold (components, animators) and something the
// layout sets (stretching rectangles).
void Scan(const GameObject* o, bool& listed, bool& laidOut) {
    listed = listed || o->animator || !o->components().empty();
    laidOut = laidOut || o->stretchWidth || o->stretchHeight;
    for (size_t i = 0; i < o->childCount() && !(listed && laidOut); ++i) Scan(o->child(i), listed, laidOut);
}
} // namespace

void Scene::Moved(const GameObject* o) {
    bool listed = false, laidOut = o->isUI && !o->parent_; // a UI object at the top is a canvas
    Scan(o, listed, laidOut);
    if (listed) ++treeVersion_;
    if (laidOut) ++layoutVersion_;
}

void Scene::ListTree(GameObject* o) {
    if (o->destroy_) return;
    if (o->animator) animated_.push_back(o);
    for (const auto& c : o->components_) {
        if (c->removed_) continue;
        if (!c->started_) unstarted_.push_back(c.get());
        if (c->HasUpdate()) updaters_.push_back(c.get());
    }
    for (const auto& child : o->children_) ListTree(child.get());
}

void Scene::RefreshLists() {
    if (listedVersion_ == treeVersion_) return;
    unstarted_.clear();
    updaters_.clear();
    animated_.clear();
    for (const auto& r : roots_) ListTree(r.get());
    listedVersion_ = treeVersion_;
}

void Scene::PruneLists() {
    auto gone = [](Component* c) { return c->removed_ || c->gameObject_->destroy_; };
    unstarted_.erase(std::remove_if(unstarted_.begin(), unstarted_.end(), gone), unstarted_.end());
    updaters_.erase(std::remove_if(updaters_.begin(), updaters_.end(), gone), updaters_.end());
    animated_.erase(
        std::remove_if(animated_.begin(), animated_.end(), [](GameObject* o) { return o->destroy_; }),
        animated_.end());
}

const std::vector<GameObject*>& Scene::Animated() {
    RefreshLists();
    return animated_;
}

namespace {
// Whether a component's object takes its turn now.
bool Live(const GameObject* o) { return !o->markedForDestroy() && o->activeInHierarchy(); }
} // namespace

void Scene::Collect(GameObject* o, int parent, std::vector<WalkEntry>& out) {
    int me = static_cast<int>(out.size());
    out.push_back({o, parent, false});
    for (const auto& c : o->children_) Collect(c.get(), me, out);
}

template <class Visit>
void Scene::Walk(GameObject* top, bool activeOnly, Visit visit) {
    if (walkBuffers_.size() <= walkDepth_) walkBuffers_.push_back(std::make_unique<std::vector<WalkEntry>>());
    std::vector<WalkEntry>& order = *walkBuffers_[walkDepth_];
    order.clear();
    if (top)
        Collect(top, -1, order);
    else
        for (const auto& r : roots_) Collect(r.get(), -1, order);
    ++walkDepth_;
    for (size_t i = 0; i < order.size(); ++i) {
        WalkEntry& e = order[i];
        bool above = e.parent < 0 || order[static_cast<size_t>(e.parent)].live;
        e.live = above && (!activeOnly || (e.object->active_ && !e.object->destroy_));
        if (e.live) visit(e.object);
    }
    --walkDepth_;
}

// Awakes the components below top (the whole scene when top is null) that have not woken.
void Scene::AwakeTree(GameObject* top) {
    Walk(top, false, [this](GameObject* o) {
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            if (c->awoken_ || c->removed_) continue;
            c->awoken_ = true;
            ++startsVersion_;
            c->Awake();
        }
    });
}

void Scene::AwakeNew() { AwakeTree(nullptr); }

void Scene::RunStarts() {
    RefreshLists();
    // A component that could not start at the last step can only start once an object was
    // activated, a component awoken or the tree changed.
    if (startsChecked_ == startsVersion_ && startsTree_ == treeVersion_) return;
    startsChecked_ = startsVersion_;
    startsTree_ = treeVersion_;
    // The list changes only between steps: what a Start adds waits for the next refresh.
    const size_t count = unstarted_.size();
    bool anyStarted = false;
    for (size_t i = 0; i < count; ++i) {
        Component* c = unstarted_[i];
        if (c->started_ || c->removed_ || !c->awoken_ || !Live(c->gameObject_)) continue;
        c->started_ = true;
        anyStarted = true;
        c->Start();
    }
    if (anyStarted)
        unstarted_.erase(std::remove_if(unstarted_.begin(), unstarted_.end(),
                                        [](Component* c) { return c->started_ || c->removed_; }),
                         unstarted_.end());
}

void Scene::RunUpdates() {
    RefreshLists();
    const size_t count = updaters_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = updaters_[i];
        if (c->started_ && !c->removed_ && Live(c->gameObject_)) c->Update();
    }
}

void Scene::OnComponentRemoved(Component* c) {
    anyRemoved_ = true;
    stripped_.push_back(c->gameObject_);
    if (onComponentGone) onComponentGone(c);
}

void Scene::EndLife(Component* c) {
    c->OnDestroy();
    if (onComponentGone) onComponentGone(c);
    ComponentSlots().Release(c->id_);
    c->id_ = {};
}

void Scene::EndLife(GameObject* o) {
    for (size_t i = 0; i < o->children_.size(); ++i) EndLife(o->children_[i].get());
    for (size_t i = 0; i < o->components_.size(); ++i) EndLife(o->components_[i].get());
    if (onObjectGone) onObjectGone(o);
    kept_.erase(std::remove(kept_.begin(), kept_.end(), o), kept_.end());
    ObjectSlots().Release(o->id_);
    o->id_ = {};
}

namespace {
size_t Depth(const GameObject* o) {
    size_t depth = 0;
    for (; o->parent(); o = o->parent()) ++depth;
    return depth;
}

// Whether an object is marked for destruction or lies below one that is.
bool Doomed(const GameObject* o) {
    for (; o; o = o->parent())
        if (o->markedForDestroy()) return true;
    return false;
}
} // namespace

bool Scene::Before(const GameObject* a, const GameObject* b) const {
    if (a == b) return false;
    size_t da = Depth(a), db = Depth(b);
    const GameObject *x = a, *y = b;
    for (; da > db; --da) x = x->parent_;
    for (; db > da; --db) y = y->parent_;
    if (x == y) return x == b ? false : true; // one holds the other: the holder comes first
    while (x->parent_ != y->parent_) x = x->parent_, y = y->parent_;
    for (const auto& c : x->parent_ ? x->parent_->children_ : roots_) {
        if (c.get() == x) return true;
        if (c.get() == y) return false;
    }
    return false;
}

void Scene::InSceneOrder(std::vector<GameObject*>& list) const {
    std::sort(list.begin(), list.end(),
              [this](const GameObject* a, const GameObject* b) { return Before(a, b); });
    list.erase(std::unique(list.begin(), list.end()), list.end());
}

void Scene::FlushDestroyed() {
    if (!anyDestroyed_ && !anyRemoved_) return;
    // Out of the tree first, so that what OnDestroy does to the tree cannot upset this walk. The
    // lists are kept for the next frame, unless a flush runs inside another (from an OnDestroy).
    std::vector<std::unique_ptr<GameObject>> nestedObjects;
    std::vector<std::unique_ptr<Component>> nestedComponents;
    const bool nested = flushing_;
    auto& objects = nested ? nestedObjects : doomedObjects_;
    auto& components = nested ? nestedComponents : doomedComponents_;
    flushing_ = true;
    // The marked objects and the objects that lost components, each once and in scene order, so
    // that their lives end in the order of the tree.
    std::vector<GameObject*> doomed, stripped;
    doomed.swap(doomed_);
    stripped.swap(stripped_);
    InSceneOrder(doomed);
    InSceneOrder(stripped);
    anyDestroyed_ = false;
    anyRemoved_ = false;
    for (GameObject* o : stripped) {
        if (Doomed(o)) continue; // its components end with it
        auto& comps = o->components_;
        for (auto& c : comps)
            if (c->removed_) components.push_back(std::move(c));
        comps.erase(std::remove(comps.begin(), comps.end(), nullptr), comps.end());
    }
    for (GameObject* o : doomed) {
        if (o->parent_ && Doomed(o->parent_)) continue; // it goes with the marked object above it
        auto& siblings = o->parent_ ? o->parent_->children_ : roots_;
        for (auto it = siblings.begin(); it != siblings.end(); ++it)
            if (it->get() == o) {
                objects.push_back(std::move(*it));
                siblings.erase(it);
                break;
            }
    }
    // The two lists keep their room for the next frame.
    doomed.clear();
    stripped.clear();
    if (doomed_.empty()) doomed_.swap(doomed);
    if (stripped_.empty()) stripped_.swap(stripped);
    if (listedVersion_ == treeVersion_) PruneLists();
    for (auto& c : components) EndLife(c.get());
    for (auto& o : objects) EndLife(o.get());
    // Their lives are over; copies of pictures wait to be made again, the rest goes.
    for (auto& o : objects) KeepSpares(o);
    components.clear();
    objects.clear();
    flushing_ = nested;
}

void Scene::Keep(GameObject* root) {
    if (!root) return;
    if (root->parent_) root->SetParent(nullptr, true);
    if (std::find(kept_.begin(), kept_.end(), root) == kept_.end()) kept_.push_back(root);
}

void Scene::DestroyRoots(bool keepKept) {
    // What an OnDestroy makes or destroys meanwhile goes too; a few rounds settle it.
    for (int round = 0; round < 8; ++round) {
        bool any = false;
        for (auto& r : roots_) {
            if (keepKept && std::find(kept_.begin(), kept_.end(), r.get()) != kept_.end()) continue;
            Destroy(r.get());
            any = true;
        }
        if (!any && !anyRemoved_) return;
        FlushDestroyed();
    }
}

void Scene::ClearForReload() {
    DestroyRoots(true);
    spare_.clear(); // copies of the old scene's pictures
    generation_ = g_generation++;
}

void Scene::DestroyAll() {
    DestroyRoots(false);
    spare_.clear();
}
