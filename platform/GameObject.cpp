/*
 * Keeps the nodes of the scene tree: parent links, active flags, components and transforms. A
 * child is owned by its parent's list and a root by the scene's, and SetParent moves that
 * ownership between lists. World values are not cached but computed by walking up the parents, so
 * a changed local value shows at the next call. The scene learns of changes through its version
 * counters and calls such as Moved.
 */
#include "platform/GameObject.h"

#include "platform/Scene.h"

#include <cmath>

namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.0f;
}

// The result applies o first, then this. With a = 2, c = 0 and tx = 10 here and o.tx = 3, the new
// tx is 2 * 3 + 10 = 16.
Affine Affine::operator*(const Affine& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

Affine Affine::Inverse() const {
    float det = a * d - b * c;
    // A zero scale on either axis cannot be undone; the identity is returned instead of dividing
    // by zero.
    if (det == 0) return {};
    float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

// The scales are column lengths, so a mirrored axis still gives a positive value.
float Affine::ScaleX() const { return std::sqrt(a * a + b * b); }
float Affine::ScaleY() const { return std::sqrt(c * c + d * d); }
float Affine::RotationDegrees() const { return std::atan2(b, a) / kDegToRad; }

GameObject::GameObject(std::string n) : name(std::move(n)), id_(ObjectSlots().Acquire(this)) {}
GameObject::~GameObject() { ObjectSlots().Release(id_); }

void* GameObject::FindExtraWidget(const void* kind) const {
    for (const auto& [k, w] : extraWidgets_)
        if (k == kind) return w.get();
    return nullptr;
}

void* GameObject::SetExtraWidget(const void* kind, std::shared_ptr<void> widget) {
    for (auto& [k, w] : extraWidgets_)
        if (k == kind) return (w = std::move(widget)).get();
    extraWidgets_.emplace_back(kind, std::move(widget));
    return extraWidgets_.back().second.get();
}

void GameObject::SetParent(GameObject* newParent, bool keepWorld) {
    // Same parent: the place among the siblings is kept. A root given null again does go on, and
    // becomes the last root.
    if (newParent == parent_ && parent_ != nullptr) return;
    for (GameObject* p = newParent; p; p = p->parent_)
        if (p == this) return; // never under itself
    // Taken before the move, since position() walks the current parents.
    Vec3 world = position();
    std::unique_ptr<GameObject> self;
    auto& siblings = parent_ ? parent_->children_ : scene_->roots_;
    for (auto it = siblings.begin(); it != siblings.end(); ++it) {
        if (it->get() == this) {
            self = std::move(*it);
            // The slot is already empty after the move, so erasing it does not destroy the object.
            siblings.erase(it);
            break;
        }
    }
    if (!self) return;
    parent_ = newParent;
    if (newParent) {
        if (newParent->scene_ != scene_) scene_->Changed();
        scene_ = newParent->scene_;
        newParent->children_.push_back(std::move(self));
    } else {
        scene_->roots_.push_back(std::move(self));
    }
    scene_->Moved(this);
    if (destroy_) scene_->doomed_.push_back(this); // still goes at the end of the frame, from its new place
    if (keepWorld) SetPosition(world);
}

// Takes one name per level: "A/B" looks for A, then from index 2 for B below it. The first match
// wins, and children marked for destruction are passed over.
GameObject* GameObject::Find(const std::string& path) const {
    const GameObject* node = this;
    size_t start = 0;
    while (node && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const GameObject* next = nullptr;
        for (const auto& c : node->children_) {
            if (c->name == part && !c->destroy_) {
                next = c.get();
                break;
            }
        }
        node = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<GameObject*>(node);
}

std::string GameObject::Path() const { return parent_ ? parent_->Path() + "/" + name : name; }

void GameObject::SetActive(bool active) {
    if (active && !active_ && scene_) ++scene_->startsVersion_; // what lies below may start now
    active_ = active;
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->active_) return false;
    return true;
}

Affine GameObject::LocalMatrix() const {
    float offX = 0, offY = 0;
    // An anchor of 1 in a parent 200 wide shifts the origin by (1 - 0.5) * 200 = 100 from the
    // parent's centre.
    if (isUI && parent_ && parent_->isUI) {
        offX = (anchor.x - 0.5f) * parent_->rectSize.x;
        offY = (anchor.y - 0.5f) * parent_->rectSize.y;
    }
    float r = localRotation.z * kDegToRad;
    float cs = std::cos(r), sn = std::sin(r);
    return {cs * localScale.x, sn * localScale.x,      -sn * localScale.y,
            cs * localScale.y, localPosition.x + offX, localPosition.y + offY};
}

Affine GameObject::WorldMatrix() const {
    Affine m = LocalMatrix();
    for (const GameObject* p = parent_; p; p = p->parent_) m = p->LocalMatrix() * m;
    return m;
}

Vec3 GameObject::position() const {
    Vec3 p = WorldMatrix().Apply({0, 0, 0});
    p.z = 0;
    // The 2D matrix leaves z alone, so depth is the plain sum up the parents, untouched by scale.
    for (const GameObject* o = this; o; o = o->parent_) p.z += o->localPosition.z;
    return p;
}

// Undoes WorldMatrix: the point goes through the parent's inverse, then the anchor offset that
// LocalMatrix will add is taken off. World z 5 under a parent at z 2 is stored as 3.
void GameObject::SetPosition(const Vec3& world) {
    Affine parentWorld = parent_ ? parent_->WorldMatrix() : Affine{};
    Vec3 local = parentWorld.Inverse().Apply(world);
    float offX = 0, offY = 0;
    if (isUI && parent_ && parent_->isUI) {
        offX = (anchor.x - 0.5f) * parent_->rectSize.x;
        offY = (anchor.y - 0.5f) * parent_->rectSize.y;
    }
    localPosition = {local.x - offX, local.y - offY, world.z - (parent_ ? parent_->position().z : 0)};
}

float GameObject::WorldRotationZ() const { return WorldMatrix().RotationDegrees(); }

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
    component->gameObject_ = this;
    components_.push_back(std::move(component));
    if (scene_) ++scene_->treeVersion_; // the scene lists it before its next start
    return components_.back().get();
}

void GameObject::RemoveComponent(Component* component) {
    for (auto& c : components_) {
        if (c.get() == component && !c->removed_) {
            // Only flagged, so a loop running over components_ stays valid; the flag also keeps a
            // second call from telling the scene again.
            c->removed_ = true;
            if (scene_) scene_->OnComponentRemoved(component);
        }
    }
}
