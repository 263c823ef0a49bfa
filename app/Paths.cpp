/*
 * Reads, writes and dumps values of the running game named by text paths. GetPath, SetPath,
 * ObjectAtPath and DumpPath have Walk split the path and follow it from its root to a Node that
 * says where it ended, then turn that Node into a value, a write, a scene object or JSON.
 * FieldLeaf and the other leaf builders give typed fields a common pair of read and write
 * functions. Nodes and leaves hold raw pointers into live objects, so they serve one call and are
 * not kept. Failures return false with a message in error.
 */
#include "app/Paths.h"

#include "app/StateDump.h"
#include "platform/Engine.h"
#include "platform/Numbers.h"
#include "platform/WidgetTypes.h"
#include "save/GlobalInfo.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {
// Holds either a name or an index, told apart by isIndex; an index segment has an empty name.
struct Segment {
    std::string name;
    bool isIndex = false;
    size_t index = 0;
};

// Cuts a path at dots and brackets: "a.b[2].c" gives a, b, index 2 and c. Segments already pushed
// stay in out when it fails, so they must not be used then.
bool Split(const std::string& path, std::vector<Segment>& out, std::string& error) {
    size_t i = 0;
    while (i < path.size()) {
        // Dots only separate, so leading, trailing and repeated ones add no segment.
        if (path[i] == '.') {
            ++i;
            continue;
        }
        if (path[i] == '[') {
            size_t close = path.find(']', i);
            if (close == std::string::npos) return error = "missing ] in " + path, false;
            std::string digits = path.substr(i + 1, close - i - 1);
            uint64_t index = 0;
            // The limit keeps an index within a 32-bit int, and the message repeats the digits as
            // they were written.
            if (!numbers::ParseUnsigned(digits, index) || index > INT32_MAX)
                return error = "expected an index from 0 to " + std::to_string(INT32_MAX) + " in [" + digits +
                               "]",
                       false;
            out.push_back({"", true, static_cast<size_t>(index)});
            i = close + 1;
            continue;
        }
        size_t end = path.find_first_of(".[", i);
        if (end == std::string::npos) end = path.size();
        out.push_back({path.substr(i, end - i)});
        i = end;
    }
    // Walk reads the first segment without a check, so a path that is empty or all dots has to
    // fail here.
    if (out.empty()) return error = "empty path", false;
    return true;
}

// A leaf that can be read and perhaps written.
struct Leaf {
    // An empty get marks something with no single value, such as a list; GetPath then points to
    // dump.
    std::function<PathValue()> get;
    std::function<bool(const std::string&, std::string&)> set; // empty: read-only
};

// Where a walk stands.
struct Node {
    // Tells which members count: ptr and type for Field, obj for Object, comp for Manager, leaf
    // for Leaf, and none for Absent. The others may keep values from earlier steps of the walk, so
    // t has to be tested first.
    enum class T { Field, Object, Absent, Leaf, Manager } t = T::Absent;
    void* ptr = nullptr;
    const TypeInfo* type = nullptr;
    GameObject* obj = nullptr;
    Component* comp = nullptr; // Manager
    Leaf leaf;
};

// Every number a path writes lands in a float or an int field.
bool ParseFloat(const std::string& s, float& v) { return numbers::ParseFloat(s, v); }
// The 64-bit result is held to the 32-bit range, which lets callers narrow it to int without loss.
bool ParseInt(const std::string& s, int64_t& v) { return numbers::ParseInt(s, v, INT32_MIN, INT32_MAX); }
// Accepts these four spellings exactly; on other text v is left as it was.
bool ParseBool(const std::string& s, bool& v) {
    if (s == "true" || s == "1") return v = true, true;
    if (s == "false" || s == "0") return v = false, true;
    return false;
}

// Points at the field rather than copying it, so get reads the value at the time of the call.
Leaf FloatLeaf(float* p) {
    return {[p] {
                PathValue v;
                v.kind = PathValue::Kind::Float, v.f = *p;
                return v;
            },
            [p](const std::string& s, std::string& err) {
                if (!ParseFloat(s, *p)) return err = "expected a number, got " + s, false;
                return true;
            }};
}
Leaf IntLeaf(int* p) {
    return {[p] {
                PathValue v;
                v.kind = PathValue::Kind::Int, v.i = *p;
                return v;
            },
            [p](const std::string& s, std::string& err) {
                int64_t n;
                // The text is parsed into n first, so a refused value leaves the field unchanged.
                if (!ParseInt(s, n)) return err = "expected an integer, got " + s, false;
                *p = static_cast<int>(n);
                return true;
            }};
}
// Captures the number itself, so a count that changes later does not show in this leaf.
Leaf ReadOnlyInt(int64_t n) {
    return {[n] {
                PathValue v;
                v.kind = PathValue::Kind::Int, v.i = n;
                return v;
            },
            {}};
}
// An empty set gives a read-only leaf, as for activeInHierarchy. Assigning to the set of a
// temporary Leaf makes a std::function of the lambda, so that both branches of the conditional
// have one type.
Leaf BoolLeaf(std::function<bool()> get, std::function<void(bool)> set) {
    return {[get] {
                PathValue v;
                v.kind = PathValue::Kind::Bool, v.b = get();
                return v;
            },
            set ? Leaf{}.set =
                      [set](const std::string& s, std::string& err) {
                          bool b;
                          if (!ParseBool(s, b)) return err = "expected true or false, got " + s, false;
                          set(b);
                          return true;
                      }
                : std::function<bool(const std::string&, std::string&)>{}};
}
Leaf TextLeaf(std::string* p) {
    return {[p] {
                PathValue v;
                v.kind = PathValue::Kind::Text, v.s = *p;
                return v;
            },
            [p](const std::string& s, std::string&) {
                *p = s;
                return true;
            }};
}

// Picks the leaf from the declared kind, and the casts rely on t describing what ptr really points
// at. Kinds not listed, such as lists, records, vectors and references, get an empty leaf that
// callers must test for.
Leaf FieldLeaf(void* ptr, const TypeInfo* t) {
    switch (t->kind) {
    case Kind::Int:
        return IntLeaf(static_cast<int*>(ptr));
    case Kind::Float:
        return FloatLeaf(static_cast<float*>(ptr));
    case Kind::Bool: {
        bool* b = static_cast<bool*>(ptr);
        return BoolLeaf([b] { return *b; }, [b](bool v) { *b = v; });
    }
    case Kind::String: {
        auto* s = static_cast<std::string*>(ptr);
        // Reading and writing mirror each other: an empty string reads as none, and writing none
        // empties it. The word none therefore cannot itself be stored in such a field.
        if (t->emptyIsNone) // a name that may be absent: its name, or none
            return {[s] {
                        PathValue v;
                        if (s->empty())
                            v.kind = PathValue::Kind::Name, v.s = "none";
                        else
                            v.kind = PathValue::Kind::Name, v.s = *s;
                        return v;
                    },
                    [s](const std::string& x, std::string&) {
                        *s = x == "none" ? std::string() : x;
                        return true;
                    }};
        return TextLeaf(s);
    }
    case Kind::Enum: {
        // The enum is accessed as a 32-bit integer, so fields of this kind must have that size.
        auto* e = static_cast<int32_t*>(ptr);
        const EnumInfo* info = t->enumInfo;
        return {[e, info] {
                    PathValue v;
                    v.kind = PathValue::Kind::Name, v.i = *e;
                    const char* n = info->NameOf(*e);
                    // A value without a name shows as its number instead of failing.
                    v.s = n ? n : std::to_string(*e);
                    return v;
                },
                [e, info](const std::string& s, std::string& err) {
                    int32_t value;
                    if (!info->Parse(s, value))
                        return err = "expected a " + std::string(info->typeName) + " name, got " + s, false;
                    *e = value;
                    return true;
                }};
    }
    default:
        return {};
    }
}

// An axis of a vector or a channel of a colour, or nullptr.
float* Part(void* ptr, Kind kind, const std::string& name) {
    // A vector with two axes has no z, so that name gives nullptr and Walk reports it.
    if (kind == Kind::Vec2) {
        Vec2* v = static_cast<Vec2*>(ptr);
        return name == "x" ? &v->x : name == "y" ? &v->y : nullptr;
    }
    if (kind == Kind::Vec3) {
        Vec3* v = static_cast<Vec3*>(ptr);
        return name == "x" ? &v->x : name == "y" ? &v->y : name == "z" ? &v->z : nullptr;
    }
    if (kind == Kind::Color) {
        Color* c = static_cast<Color*>(ptr);
        return name == "r"   ? &c->r
               : name == "g" ? &c->g
               : name == "b" ? &c->b
               : name == "a" ? &c->a
                             : nullptr;
    }
    return nullptr;
}

// Properties of a scene object: its own, then its widgets'.
bool ObjectStep(GameObject* o, const std::vector<Segment>& segs, size_t& i, Node& out, std::string& error) {
    // On success i stands on the last segment used: unchanged for a plain property, one further
    // for pairs such as children[2] or position.x. The caller then moves past it.
    const std::string& n = segs[i].name;
    // This lambda borrows i, segs, out and error for the current call, while the leaf it builds
    // copies get, set and k, because the leaf is used after ObjectStep has returned.
    auto axisOf = [&](const std::string& what, std::function<Vec3()> get, std::function<void(Vec3)> set) {
        if (i + 1 >= segs.size() || segs[i + 1].isIndex) return error = what + " needs .x, .y or .z", false;
        std::string axis = segs[++i].name;
        int k = axis == "x" ? 0 : axis == "y" ? 1 : axis == "z" ? 2 : -1;
        if (k < 0) return error = "expected x, y or z after " + what, false;
        out.t = Node::T::Leaf;
        out.leaf.get = [get, k] {
            Vec3 v = get();
            PathValue p;
            p.kind = PathValue::Kind::Float, p.f = k == 0 ? v.x : k == 1 ? v.y : v.z;
            return p;
        };
        if (set)
            out.leaf.set = [get, set, k](const std::string& s, std::string& err) {
                float f;
                if (!ParseFloat(s, f)) return err = "expected a number, got " + s, false;
                // The whole vector is read again and written back with one part changed, so the
                // write goes through the setter: y = 5 on (1, 2, 3) gives (1, 5, 3).
                Vec3 v = get();
                (k == 0 ? v.x : k == 1 ? v.y : v.z) = f;
                set(v);
                return true;
            };
        return true;
    };
    if (n == "active") {
        out.t = Node::T::Leaf;
        out.leaf = BoolLeaf([o] { return o->activeSelf(); }, [o](bool b) { o->SetActive(b); });
        return true;
    }
    if (n == "activeInHierarchy") {
        out.t = Node::T::Leaf;
        // The empty setter makes this read-only; active is the one to write.
        out.leaf = BoolLeaf([o] { return o->activeInHierarchy(); }, {});
        return true;
    }
    if (n == "name") {
        out.t = Node::T::Leaf;
        out.leaf = TextLeaf(&o->name);
        return true;
    }
    if (n == "childCount") {
        out.t = Node::T::Leaf;
        out.leaf = ReadOnlyInt(static_cast<int64_t>(o->childCount()));
        return true;
    }
    if (n == "children") {
        if (i + 1 >= segs.size() || !segs[i + 1].isIndex) return error = "children needs [i]", false;
        size_t k = segs[++i].index;
        // Checked before child(k) is called: with 3 children, the valid indexes are 0 to 2.
        if (k >= o->childCount())
            return error = o->name + " has " + std::to_string(o->childCount()) + " children, no [" +
                           std::to_string(k) + "]",
                   false;
        out.t = Node::T::Object, out.obj = o->child(k);
        return true;
    }
    if (n == "parent") {
        // An object without a parent gives Absent, and the rest of the path then reads as none.
        out.t = o->parent() ? Node::T::Object : Node::T::Absent, out.obj = o->parent();
        return true;
    }
    if (n == "localPosition")
        return axisOf(
            n, [o] { return o->localPosition; }, [o](Vec3 v) { o->localPosition = v; });
    if (n == "position")
        return axisOf(
            n, [o] { return o->position(); }, [o](Vec3 v) { o->SetPosition(v); });
    if (n == "localScale")
        return axisOf(
            n, [o] { return o->localScale; }, [o](Vec3 v) { o->localScale = v; });
    // Both names lead to the local rotation.
    if (n == "rotation" || n == "localRotation")
        return axisOf(
            n, [o] { return o->localRotation; }, [o](Vec3 v) { o->localRotation = v; });
    if (n == "anchoredPosition") {
        // For a UI element the anchored position is the same data as localPosition; for other
        // objects the name is refused.
        if (!o->isUI) return error = o->name + " is not a UI element", false;
        return axisOf(
            n, [o] { return o->localPosition; }, [o](Vec3 v) { o->localPosition = v; });
    }
    // True when the next segment names a field of the Sprite. A sprite step is then left to the
    // widget search below; otherwise it stands for the picture's name.
    bool spriteField = o->sprite && i + 1 < segs.size() && !segs[i + 1].isIndex &&
                       FindField(o->sprite.get(), TypeOf<Sprite>(), segs[i + 1].name);
    if (n == "sprite" && !spriteField) { // the picture's name
        if (!o->sprite) return error = o->name + " has no sprite", false;
        out.t = Node::T::Leaf, out.leaf = TextLeaf(&o->sprite->picture);
        return true;
    }
    // A widget by its key, when the next step names one of its properties ("text.fontSize").
    for (const WidgetType* w : WidgetTypes()) {
        // The key counts only when another segment follows. i stays on the key, so Walk resolves
        // the property itself in its next round.
        void* widget = n == w->key && i + 1 < segs.size() ? w->get(*o) : nullptr;
        if (widget && FindField(widget, w->type, segs[i + 1].name)) {
            out.t = Node::T::Field, out.ptr = widget, out.type = w->type;
            return true;
        }
    }
    // A property of the first widget that has it ("value" of a slider, "color" of a sprite).
    for (const WidgetType* w : WidgetTypes()) {
        // The order of WidgetTypes() decides when several widgets on the object share a property
        // name.
        void* widget = w->get(*o);
        if (!widget) continue;
        if (FieldRef f = FindField(widget, w->type, n)) {
            out.t = Node::T::Field, out.ptr = f.ptr, out.type = f.type;
            return true;
        }
    }
    return error = "scene object " + o->name + " has no property " + n, false;
}

// Resolves the root, which is store, GlobalInfo or a component found in the scene, then takes the
// remaining segments one by one. node changes along the way, so it is meaningful only when this
// returns true.
bool Walk(Engine& engine, const std::string& path, Node& node, std::string& error) {
    std::vector<Segment> segs;
    if (!Split(path, segs, error)) return false;
    const std::string& root = segs[0].name;
    size_t i = 1;
    if (root == "store") {
        // A stored key is a single segment, so a key with a dot or an opening bracket in it cannot
        // be named.
        if (segs.size() != 2 || segs[1].isIndex) return error = "expected store.KEY", false;
        node.leaf = {};
        Store* st = engine.store.get();
        std::string key = segs[1].name;
        node.leaf.get = [st, key] {
            PathValue v;
            // HasKey comes first because at() would throw on a missing key.
            if (!st->HasKey(key))
                v.kind = PathValue::Kind::Absent;
            else if (const auto& val = st->values().at(key); std::holds_alternative<int>(val))
                v.kind = PathValue::Kind::Int, v.i = std::get<int>(val);
            else
                v.kind = PathValue::Kind::Float, v.f = std::get<float>(val);
            return v;
        };
        node.leaf.set = [st, key](const std::string& s, std::string& err) {
            // The dot in the text picks the setter: 3 is stored as an int and 3.0 as a float,
            // whatever the key held before.
            if (s.find('.') != std::string::npos) {
                float f;
                if (!ParseFloat(s, f)) return err = "expected a number, got " + s, false;
                if (!st->SetFloat(key, f)) return err = "the stored settings cannot hold " + key, false;
            } else {
                int64_t n;
                if (!ParseInt(s, n)) return err = "expected a number, got " + s, false;
                if (!st->SetInt(key, static_cast<int>(n)))
                    return err = "the stored settings cannot hold " + key, false;
            }
            return true;
        };
        node.t = Node::T::Leaf;
        return true;
    }
    if (root == "GlobalInfo") {
        if (segs.size() < 2) return error = "expected GlobalInfo.FIELD", false;
        FieldRef f;
        // Runs for each reflected field and keeps the first match. The reference is stripped from
        // the field's type before TypeOf is asked for its description.
        auto visitor = [&](const char* n, auto& field) {
            if (!f && segs[1].name == n) f = {&field, TypeOf<std::remove_cvref_t<decltype(field)>>()};
        };
        GlobalInfo::Reflect(visitor);
        if (!f) return error = "GlobalInfo has no " + segs[1].name, false;
        node.t = Node::T::Field, node.ptr = f.ptr, node.type = f.type;
        // The root and the field name are used up.
        i = 2;
    } else {
        Component* c = engine.scene().FindComponent(root);
        if (!c) return error = "no " + root + " in the scene", false;
        if (segs.size() == 1) { // the manager itself: dump shows its fields
            node.t = Node::T::Manager, node.comp = c;
            return true;
        }
        if (segs[1].isIndex) return error = "cannot index " + root, false;
        // The manager's own fields first, then the properties of its scene object.
        FieldRef f;
        // A field declared by the component hides an object property of the same name, since
        // ObjectStep is tried only when no field matched.
        c->ForEachField([&](const char* n, void* p, const TypeInfo* t) {
            if (!f && segs[1].name == n) f = {p, t};
        });
        if (f)
            node.t = Node::T::Field, node.ptr = f.ptr, node.type = f.type;
        else if (!ObjectStep(c->gameObject(), segs, i, node, error))
            return false;
        // Moves past the field, or past the last segment ObjectStep used.
        ++i;
    }
    // A reference is opened only when a segment follows it. A path that stops at one leaves the
    // field itself, null or not, which is what SetPath needs to replace it.
    for (; i < segs.size(); ++i) {
        const Segment& s = segs[i];
        switch (node.t) {
        case Node::T::Absent:
            return true; // an absent object reads as none all the way down
        case Node::T::Leaf:
        case Node::T::Manager:
            return error = "nothing below " + s.name, false;
        case Node::T::Object:
            if (s.isIndex) return error = "cannot index a scene object", false;
            if (!ObjectStep(node.obj, segs, i, node, error)) return false;
            break;
        case Node::T::Field: {
            const TypeInfo* t = node.type;
            // Without a type description there is no telling what ptr points at, so the walk
            // stops.
            if (!t) return error = "cannot walk into " + s.name, false;
            if (t->kind == Kind::List) {
                if (s.isIndex) {
                    // The bound is checked here, before at() is asked for the element.
                    size_t n = t->size(node.ptr);
                    if (s.index >= n)
                        return error = "index [" + std::to_string(s.index) + "] out of range (count " +
                                       std::to_string(n) + ")",
                               false;
                    node.ptr = t->at(node.ptr, s.index), node.type = t->elem;
                } else if (s.name == "count") {
                    // The count becomes a leaf, so a further segment fails in the next round.
                    node.t = Node::T::Leaf, node.leaf = ReadOnlyInt(static_cast<int64_t>(t->size(node.ptr)));
                } else {
                    return error = "a list takes [i] or .count, not ." + s.name, false;
                }
            } else if (t->kind == Kind::Object) {
                GameObject* o = *static_cast<GameObject**>(node.ptr);
                // A null reference with segments still to go ends the walk successfully; the
                // remaining names are not checked.
                if (!o) {
                    node.t = Node::T::Absent;
                    return true;
                }
                node.t = Node::T::Object, node.obj = o;
                --i; // the same segment applies to the object
            } else if (t->kind == Kind::Component) {
                Component* c = t->getComponent(node.ptr);
                if (!c) {
                    node.t = Node::T::Absent;
                    return true;
                }
                // Own fields come before object properties here too, as for a root component. On a
                // match t stays Field, while ObjectStep sets t itself.
                FieldRef f;
                c->ForEachField([&](const char* n, void* p, const TypeInfo* ft) {
                    if (!f && s.name == n) f = {p, ft};
                });
                if (f)
                    node.ptr = f.ptr, node.type = f.type;
                else if (!ObjectStep(c->gameObject(), segs, i, node, error))
                    return false;
            } else if (t->kind == Kind::Pointer) {
                // Following the pointer uses no segment. With i at 3, the step back to 2 and the
                // loop's increment bring the same name to the target.
                void* target = t->deref(node.ptr);
                if (!target) {
                    node.t = Node::T::Absent;
                    return true;
                }
                node.ptr = target, node.type = t->elem;
                --i; // the same segment applies to the record pointed at
            } else if (t->kind == Kind::Record) {
                FieldRef f = FindField(node.ptr, t, s.name);
                if (!f) return error = "no field " + s.name, false;
                node.ptr = f.ptr, node.type = f.type;
            } else if (t->kind == Kind::Map && !s.isIndex) {
                // Entries are taken by name only; a bracketed index falls through to the last
                // error. A missing key is an error, unlike a null reference, which reads as none.
                void* value = t->find(node.ptr, s.name);
                if (!value) return error = "no entry " + s.name + " in the " + t->name, false;
                node.ptr = value, node.type = t->elem;
            } else if (float* axis = s.isIndex ? nullptr : Part(node.ptr, t->kind, s.name)) {
                // The leaf points into the vector or colour, so a write changes just that part in
                // place.
                node.t = Node::T::Leaf, node.leaf = FloatLeaf(axis);
            } else {
                return error = "nothing below " + t->name + " (." + s.name + ")", false;
            }
            break;
        }
        }
    }
    return true;
}

} // namespace

std::string FormatValue(const PathValue& v) {
    char buf[64];
    switch (v.kind) {
    case PathValue::Kind::None:
        return "none";
    case PathValue::Kind::Absent:
        return "absent";
    case PathValue::Kind::Int:
        return std::to_string(v.i);
    case PathValue::Kind::Float:
        // Six digits hide the noise of a float widened to double, so 0.1f prints as 0.1. Large
        // values turn to exponents: 1234567 gives 1.23457e+06.
        std::snprintf(buf, sizeof buf, "%.6g", v.f);
        return buf;
    case PathValue::Kind::Bool:
        return v.b ? "true" : "false";
    case PathValue::Kind::Text:
        return "\"" + v.s + "\"";
    case PathValue::Kind::Name:
        return v.s;
    case PathValue::Kind::Object:
        return v.s;
    }
    // Reached only if kind holds a value outside the enum.
    return "";
}

bool GetPath(Engine& engine, const std::string& path, PathValue& out, std::string& error) {
    Node node;
    if (!Walk(engine, path, node, error)) return false;
    out = {};
    switch (node.t) {
    // A null along the way gives None, printed as none. The kind Absent comes through a leaf
    // instead, for a key missing from the store.
    case Node::T::Absent:
        out.kind = PathValue::Kind::None;
        return true;
    case Node::T::Leaf:
        out = node.leaf.get();
        return true;
    case Node::T::Manager:
        return error = path + " is a manager; use dump", false;
    case Node::T::Object:
        out.kind = PathValue::Kind::Object, out.s = node.obj->Path();
        return true;
    case Node::T::Field: {
        // References are handled before FieldLeaf, which has no leaf for them. Their value is the
        // scene path of the object, or none.
        if (node.type->kind == Kind::Object) {
            GameObject* o = *static_cast<GameObject**>(node.ptr);
            if (!o)
                out.kind = PathValue::Kind::None;
            else
                out.kind = PathValue::Kind::Object, out.s = o->Path();
            return true;
        }
        if (node.type->kind == Kind::Component) {
            // A component reads as the path of the object it sits on.
            Component* c = node.type->getComponent(node.ptr);
            if (!c)
                out.kind = PathValue::Kind::None;
            else
                out.kind = PathValue::Kind::Object, out.s = c->gameObject()->Path();
            return true;
        }
        Leaf leaf = FieldLeaf(node.ptr, node.type);
        if (!leaf.get) return error = path + " is a " + node.type->name + "; use dump", false;
        out = leaf.get();
        return true;
    }
    }
    return error = "cannot read " + path, false;
}

bool SetPath(Engine& engine, const std::string& path, const std::string& value, std::string& error) {
    Node node;
    if (!Walk(engine, path, node, error)) return false;
    // An absent target has no storage to write to. A null reference at the very end of a path is
    // still a Field and passes this test.
    if (node.t == Node::T::Absent) return error = path + " is absent", false;
    if (node.t == Node::T::Manager) return error = path + " is a manager", false;
    // Announced before the value is checked, so a refused write also counts as a change.
    engine.scene().Changed(); // a rectangle or a widget the layout or the frame lists follow may change
    Leaf leaf = node.t == Node::T::Field && node.type ? FieldLeaf(node.ptr, node.type) : node.leaf;
    // FieldLeaf gives an object field no setter, so this kind is handled before the test for one.
    // A component field has no such case and ends as not writable.
    if (node.t == Node::T::Field && node.type && node.type->kind == Kind::Object) {
        GameObject** slot = static_cast<GameObject**>(node.ptr);
        if (value == "none") return *slot = nullptr, true;
        // The slot changes only once the object is found; an unknown path keeps the old reference.
        GameObject* o = engine.scene().Find(value);
        if (!o) return error = "no object " + value, false;
        return *slot = o, true;
    }
    if (!leaf.set) return error = path + " cannot be written", false;
    return leaf.set(value, error);
}

bool ObjectAtPath(Engine& engine, const std::string& path, GameObject*& out, std::string& error) {
    out = nullptr;
    Node node;
    // Kept apart from error because a scene path is expected to fail the walk first. Its message
    // is passed on only when the search by scene path gives nothing either.
    std::string walkError;
    if (Walk(engine, path, node, walkError)) {
        if (node.t == Node::T::Object)
            out = node.obj;
        else if (node.t == Node::T::Manager)
            out = node.comp->gameObject();
        else if (node.t == Node::T::Field && node.type->kind == Kind::Object)
            out = *static_cast<GameObject**>(node.ptr);
        else if (node.t == Node::T::Field && node.type->kind == Kind::Component) {
            // A null component leaves out null, which the test below reports as absent.
            if (Component* c = node.type->getComponent(node.ptr)) out = c->gameObject();
        } else if (node.t != Node::T::Absent)
            return error = path + " is not a scene object", false;
        if (!out) return error = path + " is absent", false;
        return true;
    }
    // Only text with a slash is tried as a scene path, so a mistyped single name gets the walk's
    // message.
    if (path.find('/') != std::string::npos && (out = engine.scene().Find(path))) return true;
    return error = walkError, false;
}

bool DumpPath(Engine& engine, const std::string& path, nlohmann::json& out, std::string& error) {
    Node node;
    if (!Walk(engine, path, node, error)) return false;
    switch (node.t) {
    case Node::T::Absent:
        // Absent is a success here and becomes JSON null.
        out = nullptr;
        return true;
    case Node::T::Manager:
        out = DumpComponent(node.comp);
        return true;
    case Node::T::Leaf: {
        PathValue v = node.leaf.get();
        // Leaves are dumped as formatted text, so the number 3 becomes the string "3" and a text
        // carries its added quotes.
        out = FormatValue(v);
        return true;
    }
    case Node::T::Object:
        out = DumpObject(node.obj);
        return true;
    case Node::T::Field:
        // A set reference dumps the object it points to. A null one goes to DumpValue with the
        // other kinds, which keeps null away from DumpObject.
        if (node.type->kind == Kind::Object && *static_cast<GameObject**>(node.ptr))
            out = DumpObject(*static_cast<GameObject**>(node.ptr));
        else
            out = DumpValue(node.ptr, node.type);
        return true;
    }
    return error = "cannot dump " + path, false;
}
