// A scene object: a node of the scene tree with a name, an active flag, a local transform, the
// widgets it shows and the components attached to it. The scene owns every object; a parent
// owns its children.
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Widgets.h"

#include <memory>
#include <string>
#include <vector>

class Scene;

// 2D affine transform: world = M * local.
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0; // [a c tx; b d ty]
    Vec3 Apply(const Vec3& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty, p.z}; }
    Affine operator*(const Affine& o) const;
    Affine Inverse() const;
    float ScaleX() const;
    float ScaleY() const;
    float RotationDegrees() const;
};

class GameObject {
public:
    explicit GameObject(std::string name = {});
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    std::string name;
    Vec3 localPosition;
    Vec3 localScale{1, 1, 1};
    Vec3 localRotation; // Euler angles in degrees; only z turns a 2D object

    // UI elements live on the canvas: their positions are UI units relative to an anchor point
    // of the parent's rectangle (0.5, 0.5 = its centre), and they have a rectangle of their own.
    bool isUI = false;
    Vec2 anchor{0.5f, 0.5f};
    Vec2 rectSize{100, 100};
    bool stretchWidth = false;  // the rectangle's width follows the parent's (full-width bars and screens)
    bool stretchHeight = false; // the rectangle's height follows the parent's (full-screen panels)
    bool masksChildren = false; // the descendants show and take taps only inside this rectangle

    std::unique_ptr<Sprite> sprite;
    std::unique_ptr<UIText> text;
    std::unique_ptr<Slider> slider;
    std::unique_ptr<Button> button;
    std::unique_ptr<Animator> animator;
    std::unique_ptr<Camera> camera;

    // The transform and the UI rectangle as authored (WidgetTypes.h walks them).
    template <class V>
    void ReflectTransform(V& v) {
        v("position", localPosition), v("scale", localScale), v("rotation", localRotation);
    }
    template <class V>
    void ReflectRect(V& v) {
        v("anchor", anchor), v("size", rectSize), v("stretchWidth", stretchWidth);
        v("stretchHeight", stretchHeight), v("mask", masksChildren);
    }

    // Widgets of kinds added with RegisterWidget, by their kind.
    void* FindExtraWidget(const void* kind) const;
    void* SetExtraWidget(const void* kind, std::shared_ptr<void> widget);

    // Tree.
    GameObject* parent() const { return parent_; }
    size_t childCount() const { return children_.size(); }
    GameObject* child(size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
    // Moves this object under newParent (nullptr: a root of its scene) as the last child. With
    // keepWorld the world position stays; otherwise the local values stay.
    void SetParent(GameObject* newParent, bool keepWorld = false);
    // A descendant by a "/"-separated path of names, or nullptr.
    GameObject* Find(const std::string& path) const;
    std::string Path() const;
    Scene* scene() const { return scene_; }

    // Active flags.
    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);

    // World transform.
    Affine LocalMatrix() const;
    Affine WorldMatrix() const;
    Vec3 position() const;
    void SetPosition(const Vec3& world);
    float WorldRotationZ() const;

    // Components.
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    T* AddComponent() {
        return static_cast<T*>(AddComponent(std::make_unique<T>()));
    }
    Component* AddComponent(std::unique_ptr<Component> component);
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Takes a component off at once: it gets no further calls and is erased at the end of the frame.
    void RemoveComponent(Component* component);

    bool markedForDestroy() const { return destroy_; }
    // Its id for handles; it ends when the object's life ends (a copy of a picture made again
    // from it gets a new one).
    SlotId id() const { return id_; }

private:
    friend class Scene;
    SlotId id_;
    Scene* scene_ = nullptr;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::pair<const void*, std::shared_ptr<void>>> extraWidgets_;
    bool active_ = true;
    bool destroy_ = false;
    const GameObject* copiedFrom_ = nullptr; // the original of a copy made by Scene::Instantiate
};
