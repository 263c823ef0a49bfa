/*
 * Looks up the first live component of a type on an object, and a field of a record or referenced
 * component by name.
 */
#include "platform/Reflect.h"

#include "platform/GameObject.h"

namespace reflect_detail {
Component* FindComponentOf(GameObject* obj, bool (*isA)(Component*)) {
    if (!obj) return nullptr;
    for (const auto& c : obj->components())
        if (!c->removed() && isA(c.get())) return c.get();
    return nullptr;
}
} // namespace reflect_detail

FieldRef FindField(void* record, const TypeInfo* type, const std::string& name) {
    FieldRef found;
    auto visit = [&](const char* n, void* f, const TypeInfo* t) {
        // Later fields are still visited, but the first match stays.
        if (!found && name == n) found = {f, t};
    };
    if (type->kind == Kind::Record && type->forEachField)
        type->forEachField(record, visit);
    else if (type->kind == Kind::Component) {
        // A null reference has no fields to find.
        if (Component* c = type->getComponent(record)) c->ForEachField(visit);
    }
    return found;
}
