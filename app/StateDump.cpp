/*
 * Turns live scene objects, components and reflected values into JSON by walking their type
 * descriptions. DumpValue is the centre: it switches on the kind of a type and calls itself for
 * elements and fields, and DumpComponent for components, which calls it back for each declared
 * field. A depth passed down and raised on the way bounds the walk through children, components
 * and pointers, since these can form long chains or cycles. DumpObject adds the scene side:
 * transform, drawing, widgets and children.
 */
#include "app/StateDump.h"

#include "platform/Engine.h"
#include "platform/WidgetTypes.h"

namespace {
nlohmann::json FromJsonValue(const JsonValue& v) {
    switch (v.type()) {
    case JsonValue::Type::Null:
        return nullptr;
    case JsonValue::Type::Bool:
        return v.Bool();
    case JsonValue::Type::Number:
        // Whole numbers stay integers, so they print without a fraction and are not rounded by a
        // pass through a double.
        return v.IsInteger() ? nlohmann::json(v.Integer()) : nlohmann::json(v.Number());
    case JsonValue::Type::String:
        return v.String();
    case JsonValue::Type::Array: {
        nlohmann::json a = nlohmann::json::array();
        for (const JsonValue& x : v.Items()) a.push_back(FromJsonValue(x));
        return a;
    }
    case JsonValue::Type::Object: {
        nlohmann::json o = nlohmann::json::object();
        for (auto&& [k, x] : v.Members()) o[k] = FromJsonValue(x);
        return o;
    }
    }
    return nullptr;
}

} // namespace

// Has no depth limit of its own: DumpValue decides whether a component is dumped or just named.
// The fields count as one level deeper.
nlohmann::json DumpComponent(Component* c, int depth) {
    nlohmann::json j = nlohmann::json::object();
    j["$type"] = c->TypeName();
    c->ForEachField([&](const char* n, void* p, const TypeInfo* ft) { j[n] = DumpValue(p, ft, depth + 1); });
    return j;
}

nlohmann::json DumpObject(GameObject* o, int depth) {
    nlohmann::json j;
    j["name"] = o->name;
    j["active"] = o->activeSelf();
    Vec3 p = o->localPosition, w = o->position();
    j["localPosition"] = {p.x, p.y, p.z};
    j["position"] = {w.x, w.y, w.z};
    j["localScale"] = {o->localScale.x, o->localScale.y, o->localScale.z};
    j["rotation"] = o->localRotation.z;
    // These keys appear only when the object has the part concerned, so a missing key means a
    // missing part. "material" likewise appears only when there are parameters.
    if (o->sprite) {
        j["sprite"] = o->sprite->picture;
        j["sortingOrder"] = o->sprite->sortingOrder;
        j["color"] = {o->sprite->color.r, o->sprite->color.g, o->sprite->color.b, o->sprite->color.a};
        for (const auto& [k, v] : o->sprite->material->params) j["material"][k] = v;
    }
    if (o->text) j["text"] = o->text->text;
    if (o->slider) j["value"] = o->slider->value;
    if (o->animator) j["animation"] = o->animator->current;
    // Every widget with all its authored properties.
    for (const WidgetType* kind : WidgetTypes())
        if (void* widget = kind->get(*o)) j["widgets"][kind->key] = DumpValue(widget, kind->type, depth + 1);
    nlohmann::json comps = nlohmann::json::array();
    // Components are listed by type name only, without their fields, and those already removed are
    // left out.
    for (const auto& c : o->components())
        if (!c->removed()) comps.push_back(c->TypeName());
    if (!comps.empty()) j["components"] = comps;
    nlohmann::json kids = nlohmann::json::array();
    // Counting from 0, objects down to depth 3 are dumped in full. One at depth 3 lists its own
    // children by name alone, which ends the recursion.
    for (size_t i = 0; i < o->childCount(); ++i)
        kids.push_back(depth < 3 ? DumpObject(o->child(i), depth + 1) : nlohmann::json(o->child(i)->name));
    j["children"] = kids;
    return j;
}

// `ptr` must address storage of exactly the type `t` describes, since the casts check nothing. For
// an object reference that is the address of the pointer variable, not of the object.
nlohmann::json DumpValue(void* ptr, const TypeInfo* t, int depth) {
    switch (t->kind) {
    case Kind::Int:
        return *static_cast<int32_t*>(ptr);
    case Kind::Float:
        return *static_cast<float*>(ptr);
    case Kind::Bool:
        return *static_cast<bool*>(ptr);
    case Kind::String:
        return *static_cast<std::string*>(ptr);
    case Kind::Vec2: {
        Vec2 v = *static_cast<Vec2*>(ptr);
        return {v.x, v.y};
    }
    case Kind::Vec3: {
        Vec3 v = *static_cast<Vec3*>(ptr);
        return {v.x, v.y, v.z};
    }
    case Kind::Map: {
        nlohmann::json j = nlohmann::json::object();
        for (size_t i = 0; i < t->size(ptr); ++i)
            j[t->keyAt(ptr, i)] = DumpValue(t->valueAt(ptr, i), t->elem, depth + 1);
        return j;
    }
    case Kind::Custom:
        // The type supplies its own JSON, which is converted whole, whatever the depth.
        return FromJsonValue(t->toJson(ptr));
    case Kind::Color: {
        Color c = *static_cast<Color*>(ptr);
        return {c.r, c.g, c.b, c.a};
    }
    case Kind::Enum: {
        int32_t e = *static_cast<int32_t*>(ptr);
        const char* n = t->enumInfo->NameOf(e);
        // A number without a name in the enum is shown as the number, so an unexpected value stays
        // visible.
        return n ? nlohmann::json(n) : nlohmann::json(e);
    }
    case Kind::Object: {
        GameObject* o = *static_cast<GameObject**>(ptr);
        // A reference to an object is given as its path and never followed, so fields that point
        // back up the scene cannot cause endless recursion.
        return o ? nlohmann::json(o->Path()) : nlohmann::json();
    }
    case Kind::Component: {
        Component* c = t->getComponent(ptr);
        if (!c) return nullptr;
        // Two components that refer to each other end here: from a start at depth 0, the
        // references at depths 1 to 4 are dumped in full, and the one at depth 5 becomes its
        // object's path.
        return depth > 4 ? nlohmann::json(c->gameObject()->Path()) : DumpComponent(c, depth);
    }
    case Kind::List: {
        nlohmann::json a = nlohmann::json::array();
        for (size_t i = 0; i < t->size(ptr); ++i) a.push_back(DumpValue(t->at(ptr, i), t->elem, depth + 1));
        return a;
    }
    case Kind::Record: {
        nlohmann::json j = nlohmann::json::object();
        t->forEachField(
            ptr, [&](const char* n, void* p, const TypeInfo* ft) { j[n] = DumpValue(p, ft, depth + 1); });
        return j;
    }
    case Kind::Pointer: {
        void* target = t->deref(ptr);
        // From depth 4 on the target is not followed and the result is null, so a deep null can
        // stand for a pointer that is set.
        return target && depth < 4 ? DumpValue(target, t->elem, depth + 1) : nlohmann::json();
    }
    }
    return nullptr;
}
