// A component attached to a scene object. The engine calls Awake when the scene is built (or the
// component is copied), Start before its first frame tick, Update on every frame while the
// component's object is active in the hierarchy, and OnDestroy once at the end of its life.
#pragma once

#include "platform/Handle.h"
#include "platform/Operation.h"
#include "platform/Reflect.h"
#include "platform/Routine.h"

#include <memory>
#include <type_traits>
#include <vector>

class GameObject;

class Component {
public:
    Component();
    // A copy is another component: it gets an id of its own.
    Component(const Component& other);
    Component& operator=(const Component& other);
    virtual ~Component();

    // Runs once, when the scene has been built and every reference is set.
    virtual void Awake() {}
    // Runs once, before the first Update, on the first frame the object is active.
    virtual void Start() {}
    // Runs on every frame while the object is active in the hierarchy.
    virtual void Update() {}
    // The player tapped this component's sprite (a world sprite that takes taps).
    virtual void OnTap() {}
    // Runs once at the end of the component's life: its object was destroyed, the component was
    // taken off, the scene was reloaded or the engine is shutting down. A component that holds
    // something outside the scene (a sound playing, a device channel, a service's object)
    // releases it here. Its delayed calls, routines and its object's tweens end right after
    // without running again; objects it destroys here go at the next end of a frame.
    virtual void OnDestroy() {}

    virtual const char* TypeName() const = 0;
    virtual void ForEachField(const FieldFn& fn) = 0;
    virtual std::unique_ptr<Component> Clone() const = 0;
    // False when the class has no Update of its own, so the scene leaves it out of its frame ticks.
    virtual bool HasUpdate() const { return true; }
    // The operations buttons and the runner may call; none by default.
    virtual const std::vector<Operation>* Operations() const { return nullptr; }
    // Checks what content gave the component, once the whole game is built: nullptr, or what was
    // expected with the field it concerns ("m_Levels", "expected at least one level").
    virtual const char* CheckContent(std::string& field) { return (void)field, nullptr; }
    // The enumeration whose names an operation's int parameter takes; none by default.
    static const EnumInfo* OperationNames(std::string_view) { return nullptr; }

    GameObject* gameObject() const { return gameObject_; }
    bool started() const { return started_; }
    bool removed() const { return removed_; }
    // Its id for handles; it ends when the component's life ends.
    SlotId id() const { return id_; }

private:
    friend class GameObject;
    friend class Scene;
    SlotId id_;
    GameObject* gameObject_ = nullptr;
    bool started_ = false;
    bool awoken_ = false;
    bool removed_ = false; // taken off its object; erased at the end of the frame
};

// Declares the reflection and copy plumbing of a component class named Name.
#define SO_COMPONENT(Name)                                                                                   \
public:                                                                                                      \
    using Self = Name;                                                                                       \
    static constexpr const char* kTypeName = #Name;                                                          \
    const char* TypeName() const override { return kTypeName; }                                              \
    void ForEachField(const FieldFn& fn) override { reflect_detail::ForEachRecordField<Name>(this, fn); }    \
    std::unique_ptr<Component> Clone() const override { return std::make_unique<Name>(*this); }              \
    bool HasUpdate() const override {                                                                        \
        return !std::is_same<decltype(&Name::Update), void (Component::*)()>::value;                         \
    }
