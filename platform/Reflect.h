// Reflection tables: field name -> accessor for records and components. One table serves the
// content loader (JSON keys are the declared field names), the runner's get/set/dump paths
// and debugging dumps.
//
// A record declares its fields once:
//     template <class V> void Reflect(V& v) { v("m_Timer", m_Timer); v("m_CookerState", m_CookerState); }
#pragma once

#include "platform/Enum.h"
#include "platform/Math.h"
#include "platform/SharedList.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

class GameObject;
class Component;
struct TypeInfo;

using FieldFn = std::function<void(const char* name, void* field, const TypeInfo* type)>;

enum class Kind { Int, Float, Bool, String, Enum, Vec3, Color, Record, List, Object, Component, Pointer };

struct TypeInfo {
    Kind kind;
    std::string name;
    const EnumInfo* enumInfo = nullptr;                              // Enum
    void (*forEachField)(void* record, const FieldFn& fn) = nullptr; // Record
    // List: element type and access.
    const TypeInfo* elem = nullptr;
    size_t (*size)(void* list) = nullptr;
    void* (*at)(void* list, size_t i) = nullptr;
    bool (*resize)(void* list, size_t n) = nullptr; // false when the list has a fixed length
    // Component reference (a T* field): read it, and find a T on an object.
    Component* (*getComponent)(void* field) = nullptr;
    bool (*setComponentFrom)(void* field, GameObject* obj) = nullptr; // false when obj has no T
    // Pointer to a record (set at run time, never authored): the record it points at, or nullptr.
    void* (*deref)(void* field) = nullptr;
};

template <class T>
const TypeInfo* TypeOf();

namespace reflect_detail {
template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {
    using Elem = T;
};
template <class T>
struct IsShared : std::false_type {};
template <class T>
struct IsShared<SharedList<T>> : std::true_type {
    using Elem = T;
};
template <class T>
struct IsArray : std::false_type {};
template <class T, size_t N>
struct IsArray<std::array<T, N>> : std::true_type {
    using Elem = T;
};

template <class T>
void ForEachRecordField(void* record, const FieldFn& fn) {
    auto visitor = [&fn](const char* name, auto& field) {
        fn(name, &field, TypeOf<std::remove_cvref_t<decltype(field)>>());
    };
    static_cast<T*>(record)->Reflect(visitor);
}

Component* FindComponentOf(GameObject* obj, bool (*isA)(Component*));
} // namespace reflect_detail

template <class T>
const TypeInfo* TypeOf() {
    using namespace reflect_detail;
    static const TypeInfo info = [] {
        TypeInfo t{};
        if constexpr (std::is_same_v<T, int32_t>) {
            t.kind = Kind::Int, t.name = "int";
        } else if constexpr (std::is_same_v<T, float>) {
            t.kind = Kind::Float, t.name = "float";
        } else if constexpr (std::is_same_v<T, bool>) {
            t.kind = Kind::Bool, t.name = "bool";
        } else if constexpr (std::is_same_v<T, std::string>) {
            t.kind = Kind::String, t.name = "string";
        } else if constexpr (std::is_same_v<T, Vec3>) {
            t.kind = Kind::Vec3, t.name = "Vec3";
        } else if constexpr (std::is_same_v<T, Color>) {
            t.kind = Kind::Color, t.name = "Color";
        } else if constexpr (ReflectedEnum<T>) {
            t.kind = Kind::Enum, t.enumInfo = &EnumInfoFor<T>(), t.name = t.enumInfo->typeName;
        } else if constexpr (std::is_same_v<T, GameObject*>) {
            t.kind = Kind::Object, t.name = "object";
        } else if constexpr (std::is_pointer_v<T> &&
                             !std::is_base_of_v<Component, std::remove_pointer_t<T>>) {
            using R = std::remove_pointer_t<T>;
            t.kind = Kind::Pointer, t.elem = TypeOf<R>(), t.name = "reference to " + t.elem->name;
            t.deref = [](void* f) -> void* { return *static_cast<R**>(f); };
        } else if constexpr (std::is_pointer_v<T>) {
            using C = std::remove_pointer_t<T>;
            t.kind = Kind::Component, t.name = C::kTypeName;
            t.getComponent = [](void* f) -> Component* { return *static_cast<C**>(f); };
            t.setComponentFrom = [](void* f, GameObject* obj) {
                Component* c =
                    FindComponentOf(obj, [](Component* x) { return dynamic_cast<C*>(x) != nullptr; });
                *static_cast<C**>(f) = c ? dynamic_cast<C*>(c) : nullptr;
                return c != nullptr;
            };
        } else if constexpr (IsVector<T>::value) {
            using E = typename IsVector<T>::Elem;
            t.kind = Kind::List, t.elem = TypeOf<E>(), t.name = "list of " + t.elem->name;
            t.size = [](void* l) { return static_cast<T*>(l)->size(); };
            t.at = [](void* l, size_t i) -> void* { return &(*static_cast<T*>(l))[i]; };
            t.resize = [](void* l, size_t n) {
                static_cast<T*>(l)->resize(n);
                return true;
            };
        } else if constexpr (IsShared<T>::value) {
            using E = typename IsShared<T>::Elem;
            t.kind = Kind::List, t.elem = TypeOf<E>(), t.name = "list of " + t.elem->name;
            t.size = [](void* l) { return static_cast<T*>(l)->size(); };
            t.at = [](void* l, size_t i) -> void* { return &static_cast<T*>(l)->Items()[i]; };
            t.resize = [](void* l, size_t n) {
                static_cast<T*>(l)->Items().resize(n);
                return true;
            };
        } else if constexpr (IsArray<T>::value) {
            using E = typename IsArray<T>::Elem;
            t.kind = Kind::List, t.elem = TypeOf<E>(), t.name = "array of " + t.elem->name;
            t.size = [](void* l) { return static_cast<T*>(l)->size(); };
            t.at = [](void* l, size_t i) -> void* { return &(*static_cast<T*>(l))[i]; };
            t.resize = [](void* l, size_t n) { return n == static_cast<T*>(l)->size(); };
        } else {
            t.kind = Kind::Record, t.name = "record";
            t.forEachField = &ForEachRecordField<T>;
        }
        return t;
    }();
    return &info;
}

// Finds a field of a record by name; nullptr when it has none.
struct FieldRef {
    void* ptr = nullptr;
    const TypeInfo* type = nullptr;
    explicit operator bool() const { return ptr != nullptr; }
};
FieldRef FindField(void* record, const TypeInfo* type, const std::string& name);
