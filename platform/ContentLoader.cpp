/*
 * Turns the scene's JSON files into live objects. SceneContent::Read loads the files and checks
 * their outer shape; Build then creates the objects through a Builder. The first pass makes every
 * object with its transform, widgets and unfilled components, and puts the components' fields on a
 * pending list. The second pass fills those fields, when a path can reach any object of the scene,
 * and an optional last pass checks the game as a whole. The first failure is kept as one message,
 * and a failed Build removes the root objects it added.
 */
#include "platform/ContentLoader.h"

#include "platform/Audio.h"
#include "platform/Json.h"
#include "platform/Scene.h"
#include "platform/WidgetTypes.h"

#include <cmath>
#include <cstdint>
#include <vector>

using json = JsonValue;

namespace {
// The "objects" list of one file, with the file's full path for use in messages.
struct Source {
    std::string file;
    json objects; // array
};

std::string Describe(const json& v) { return v.Describe(); }
} // namespace

// Defs from all files share one map, so an object may use a def written in another file.
struct SceneContent::Data {
    std::vector<Source> sources;
    std::map<std::string, json> defs;
};

SceneContent::SceneContent() : data_(std::make_unique<Data>()) {}
// Defined here, where Data is complete, because unique_ptr needs the full type to delete it.
SceneContent::~SceneContent() = default;

// AudioChannel is registered from the start, so content can use it with any registry.
ComponentRegistry::ComponentRegistry() { Add<AudioChannel>(); }

// An unknown class gives nullptr, which the builder turns into a message with the component's
// path.
std::unique_ptr<Component> ComponentRegistry::Create(const std::string& type) const {
    auto it = factories_.find(type);
    return it == factories_.end() ? nullptr : it->second();
}

namespace {
// Resolves "like": a def merged under the object's own keys (objects merge, the rest replaces).
json Merge(const json& base, const json& over) {
    // Only two objects merge. A list, number or null in `over` replaces the base value whole, so
    // an object's own "components" list drops the def's list.
    if (!base.IsObject() || !over.IsObject()) return over;
    json out = base;
    for (size_t i = 0; i < over.size(); ++i) {
        const std::string& k = over.Keys()[i];
        const json* mine = out.Find(k);
        // Merging goes key by key at every depth: {"a": {"x": 1, "y": 2}} under {"a": {"y": 3}}
        // gives {"a": {"x": 1, "y": 3}}.
        out.Set(k, mine ? Merge(*mine, over[i]) : over[i]);
    }
    return out;
}

// Objects nest at most this deep (the shipped scene: under 10), so that building never runs
// out of stack.
constexpr size_t kMaxObjectDepth = 64;

// Holds the state of one Build. `file` must name the file being read before Object or Fields is
// called, because failures are reported against it.
struct Builder {
    Scene& scene;
    const ComponentRegistry& registry;
    const std::map<std::string, json>& defs;
    std::string file;

    // A component already attached to its object whose fields are still unread. It keeps its own
    // file and path, since the builder has moved on to other files by the time they are filled.
    struct PendingComponent {
        Component* component;
        GameObject* owner;
        json fields;
        std::string path;
        std::string file;
    };
    // Filled by Object in creation order, then walked by Build to set the fields and by
    // CheckWholeGame to find the managers.
    std::vector<PendingComponent> pending;
    // The first failure, already phrased as "FILE: PATH: expected ..."; once there is one, every
    // step returns at once, so the build stops without exceptions.
    std::string error;

    bool failed() const { return !error.empty(); }
    void Fail(const std::string& inFile, const std::string& path, const std::string& what) {
        // Later failures are dropped: they may only follow from the first one.
        if (error.empty()) error = inFile + ": " + path + ": " + what;
    }

    // Resolves "like": a def merged under the object's own keys (objects merge, the rest replaces).
    json ResolveLike(const json& obj, const std::string& path, int depth = 0) {
        if (!obj.IsObject() || !obj.Has("like")) return obj;
        // Defs may build on defs. A pair that refer to each other would recurse for ever, so the
        // chain is cut once depth passes 16.
        if (depth > 16)
            return Fail(file, path + ".like", "expected a def that does not refer to itself"), obj;
        const json& like = obj.At("like");
        auto it = like.IsString() ? defs.find(like.String()) : defs.end();
        if (it == defs.end())
            return Fail(file, path + ".like", "expected the name of a def, got " + Describe(like)), obj;
        json own = obj;
        // "like" is not among the keys CheckObjectKeys allows, so it must be gone from the merged
        // result.
        own.Erase("like");
        // The def is resolved first, so the nearest keys win: the object's over its def's, and the
        // def's over those of the def it builds on.
        return Merge(ResolveLike(it->second, path, depth + 1), own);
    }

    float Number(const json& v, const std::string& path) {
        if (!v.IsNumber()) Fail(file, path, "expected a number, got " + Describe(v));
        double d = v.Number();
        // JSON numbers are held as doubles, so 1e39 is a valid number there but lies beyond a
        // float's range.
        if (std::fabs(d) > 3.4e38)
            Fail(file, path, "expected a number within the range of a float, got " + Describe(v));
        return static_cast<float>(d);
    }
    int32_t Int(const json& v, const std::string& path) {
        // The range is tested on the wide value, before the cast to 32 bits could change it.
        if (!v.IsInteger() || v.Integer() < INT32_MIN || v.Integer() > INT32_MAX)
            Fail(file, path, "expected an integer, got " + Describe(v));
        return static_cast<int32_t>(v.Integer());
    }
    Vec2 Pair(const json& v, const std::string& path) {
        if (!v.IsArray() || v.size() != 2) Fail(file, path, "expected [x, y], got " + Describe(v));
        return {Number(v[0], path + "[0]"), Number(v[1], path + "[1]")};
    }
    Vec3 Triple(const json& v, const std::string& path) {
        // Two numbers are enough for flat placement; z is then 0.
        if (!v.IsArray() || (v.size() != 2 && v.size() != 3))
            Fail(file, path, "expected [x, y] or [x, y, z], got " + Describe(v));
        return {Number(v[0], path + "[0]"), Number(v[1], path + "[1]"),
                v.size() == 3 ? Number(v[2], path + "[2]") : 0};
    }
    Color ColorOf(const json& v, const std::string& path) {
        if (v.IsString()) {
            std::string s = v.String();
            auto hex = [&](size_t i) {
                return static_cast<float>(std::stoi(s.substr(i, 2), nullptr, 16)) / 255.0f;
            };
            // The whole text is checked before hex runs, because std::stoi throws on text that is
            // not a number. Only 6 or 8 hex digits after the "#" pass.
            bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                      s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
            if (!ok)
                return Fail(file, path, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got " + Describe(v)),
                       Color{};
            // Each pair of digits is scaled to 0..1: "#FF8000" gives 1, 128/255 (about 0.5) and 0,
            // with alpha 1 as no fourth pair is present.
            return {hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.0f};
        }
        if (!v.IsArray() || (v.size() != 3 && v.size() != 4))
            Fail(file, path, "expected a colour [r, g, b, a] or \"#RRGGBB\", got " + Describe(v));
        return {Number(v[0], path + "[0]"), Number(v[1], path + "[1]"), Number(v[2], path + "[2]"),
                v.size() == 4 ? Number(v[3], path + "[3]") : 1.0f};
    }
    std::string Text(const json& v, const std::string& path) {
        if (!v.IsString()) Fail(file, path, "expected a text, got " + Describe(v));
        return v.String();
    }
    bool Flag(const json& v, const std::string& path) {
        if (!v.IsBool()) Fail(file, path, "expected true or false, got " + Describe(v));
        return v.Bool();
    }
    // The keys an object takes besides its transform's and its widgets'.
    static constexpr const char* kObjectKeys[] = {"name", "active", "canvas", "components", "children"};

    // Refuses misspelt keys, which would otherwise be ignored without a word. The allowed names
    // come from the same transform and widget tables that Object reads, so a new widget type is
    // accepted without a change here.
    void CheckObjectKeys(const json& v, const std::string& path) {
        if (!v.IsObject()) Fail(file, path, "expected an object, got " + Describe(v));
        std::vector<std::string> allowed(std::begin(kObjectKeys), std::end(kObjectKeys));
        // Field names can only be had by visiting an object, so one spare object serves all calls;
        // its values are not read.
        static GameObject probe;
        TransformType()->forEachField(&probe,
                                      [&](const char* n, void*, const TypeInfo*) { allowed.push_back(n); });
        for (const WidgetType* w : WidgetTypes()) allowed.push_back(w->key);
        for (const std::string& k : v.Keys()) {
            bool ok = false;
            for (const std::string& a : allowed) ok = ok || k == a;
            if (!ok) {
                std::string list;
                for (const std::string& a : allowed) list += (list.empty() ? "" : ", ") + a;
                Fail(file, path + "." + k, "unknown key; expected one of " + list);
            }
        }
    }

    // Creates one object and then its children, depth first. It may return with the object half
    // built after a failure; Build then removes the tree.
    GameObject* Object(const json& raw, GameObject* parent, const std::string& path, size_t depth) {
        if (failed()) return nullptr;
        if (depth > kMaxObjectDepth)
            return Fail(file, path,
                        "expected objects nested at most " + std::to_string(kMaxObjectDepth) + " deep"),
                   nullptr;
        // "like" is resolved before anything else is read, so the key check and all later steps
        // see the merged object.
        json v = ResolveLike(raw, path);
        if (failed()) return nullptr;
        CheckObjectKeys(v, path);
        if (!v.Has("name")) Fail(file, path + ".name", "expected the object's name");
        std::string name = Text(v.At("name"), path + ".name");
        if (name.empty() || name.find('/') != std::string::npos)
            Fail(file, path + ".name", "expected a name without \"/\", got " + Describe(v.At("name")));
        // References find objects by a path of names, so two siblings with one name would be
        // ambiguous. This runs before the object is created, so it can't meet itself.
        for (size_t i = 0; parent && i < parent->childCount(); ++i)
            if (parent->child(i)->name == name)
                Fail(file, path + ".name", "expected a name unique among its siblings");
        // The object joins the scene before its fields are read, so relative paths can already
        // start from it.
        GameObject* o = scene.CreateObject(name, parent);
        if (v.Has("active")) o->SetActive(Flag(v.At("active"), path + ".active"));

        // The transform: its fields sit among the object's own keys; a rotation may be one angle.
        TransformType()->forEachField(o, [&](const char* n, void* f, const TypeInfo* ft) {
            const json* x = v.Find(n);
            if (!x) return;
            // A bare number sets z alone: 45 becomes (0, 0, 45). Any other form goes through
            // Value.
            if (ft->kind == Kind::Vec3 && x->IsNumber())
                *static_cast<Vec3*>(f) = {0, 0, Number(*x, path + "." + n)};
            else
                Value(*x, f, ft, o, path + "." + n);
        });

        bool canvas = v.Has("canvas") && Flag(v.At("canvas"), path + ".canvas");
        if (canvas && parent) Fail(file, path + ".canvas", "expected the canvas to be a root object");
        // Being UI passes from parent to child. It is settled before the widgets and children
        // below, which both depend on it.
        o->isUI = canvas || (parent && parent->isUI) || v.Has("ui");
        if (v.Has("ui") && (!parent || !parent->isUI))
            Fail(file, path + ".ui", "expected UI elements to be placed under the canvas");

        // Widgets are added in the order of the type table, not in the order the content lists
        // them.
        for (const WidgetType* w : WidgetTypes()) {
            const json* wv = v.Find(w->key);
            if (!wv) continue;
            std::string p = path + "." + w->key;
            if (w->where == WidgetType::Where::World && o->isUI)
                Fail(file, p,
                     std::string("expected an object outside the canvas for \"") + w->key + "\"" +
                         (o->isUI && std::string(w->key) == "sprite" ? " (UI elements take \"image\")" : ""));
            if (w->where == WidgetType::Where::UI && !o->isUI)
                Fail(file, p,
                     std::string("expected a UI element under the canvas for \"") + w->key + "\"" +
                         (std::string(w->key) == "image" ? " (objects outside it take \"sprite\")" : ""));
            // The widget is attached first and its fields are then written in place; those the
            // content leaves out keep their defaults.
            void* widget = w->add(*o);
            Value(*wv, widget, w->type, o, p);
        }
        // This waits until all widgets are filled, because the animator needs the sprite whichever
        // of them was added first.
        if (o->animator) {
            if (!o->sprite)
                return Fail(file, path + ".animator", "expected a sprite or image on the object to animate"),
                       o;
            o->animator->time = 0;
            // The object shows the animation's first frame from the start, in place of the picture
            // the content gave; with no current frame that picture stays.
            if (const std::string* frame = o->animator->CurrentFrame()) o->sprite->picture = *frame;
        }

        if (v.Has("components")) {
            const json& cs = v.At("components");
            if (!cs.IsArray()) Fail(file, path + ".components", "expected a list of components");
            for (size_t i = 0; i < cs.size(); ++i) {
                std::string p = path + ".components[" + std::to_string(i) + "]";
                if (!cs[i].IsObject() || !cs[i].Has("type") || !cs[i].At("type").IsString())
                    Fail(file, p + ".type", "expected the component's class name");
                std::string type = cs[i].At("type").String();
                std::unique_ptr<Component> c = registry.Create(type);
                if (!c)
                    return Fail(file, p + ".type",
                                "expected a known component class, got " + Describe(cs[i].At("type"))),
                           o;
                // The object takes ownership here; the plain pointer is kept to fill the fields in
                // the second pass.
                Component* added = o->AddComponent(std::move(c));
                json fields = cs[i];
                // "type" chose the class and is no field of it; left in, Fields would refuse it as
                // unknown.
                fields.Erase("type");
                pending.push_back({added, o, std::move(fields), p, file});
            }
        }
        if (v.Has("children")) {
            const json& ch = v.At("children");
            if (!ch.IsArray()) Fail(file, path + ".children", "expected a list of objects");
            // Root objects have depth 1, so 64 levels pass and the 65th is refused.
            for (size_t i = 0; i < ch.size(); ++i)
                Object(ch[i], o, path + ".children[" + std::to_string(i) + "]", depth + 1);
        }
        return o;
    }

    // Each manager once, with its references; then every component's own rules.
    void CheckWholeGame(const std::string& mainFile) {
        // Managers are looked up among the pending components, which list every component this
        // build created.
        for (const ComponentRegistry::Manager& m : registry.managers()) {
            if (failed()) return;
            const PendingComponent* found = nullptr;
            for (const PendingComponent& p : pending) {
                // The search goes on after a match, so that a second one is found and reported
                // with the place of the first.
                if (m.type != p.component->TypeName()) continue;
                if (found)
                    Fail(p.file, p.path + ".type",
                         "expected one " + m.type + " in the scene; there is one at " + found->file + ": " +
                             found->path);
                found = &p;
            }
            if (!found)
                return Fail(mainFile, "$.objects", "expected a " + m.type + " component in the scene");
            file = found->file;
            // Only the manager's direct fields are visited, not those inside its lists or records.
            found->component->ForEachField([&](const char* n, void* f, const TypeInfo* t) {
                // Only references to objects and components can count as unset; a number or text
                // left at its default passes.
                bool unset = (t->kind == Kind::Object && !*static_cast<GameObject**>(f)) ||
                             (t->kind == Kind::Component && !t->getComponent(f));
                bool optional = false;
                // References the registry lists as optional for this manager may stay empty.
                for (const std::string& o : m.optional) optional = optional || o == n;
                if (unset && !optional)
                    Fail(found->file, found->path + "." + n,
                         "expected the path of an object" +
                             std::string(t->kind == Kind::Component ? " with a " + t->name : "") +
                             ": the game needs it");
            });
        }
        // The components' own checks come last, when all fields and references are set, so a rule
        // may depend on other objects.
        for (const PendingComponent& p : pending) {
            if (failed()) return;
            std::string field;
            if (const char* what = p.component->CheckContent(field)) Fail(p.file, p.path + "." + field, what);
        }
    }

    // Turns a path into an object: "./" looks below the owner, "." is the owner itself, "../"
    // climbs, and anything else is looked up from the scene. A path that leads nowhere is a
    // failure, not a null reference.
    GameObject* Resolve(const std::string& ref, GameObject* owner, const std::string& path) {
        GameObject* target = nullptr;
        if (ref.rfind("./", 0) == 0)
            target = owner->Find(ref.substr(2));
        else if (ref == ".")
            target = owner;
        else if (ref.rfind("../", 0) == 0) {
            // The first "../" is the step to the parent, and each further one climbs once more.
            // From A/B/C, "../D" means A/B/D and "../../D" means A/D.
            GameObject* base = owner->parent();
            std::string rest = ref.substr(3);
            while (base && rest.rfind("../", 0) == 0) base = base->parent(), rest = rest.substr(3);
            // Climbing past a root leaves base null, so the path fails. A path that ends after its
            // last "../" means the object reached.
            target = base ? (rest.empty() ? base : base->Find(rest)) : nullptr;
        } else
            target = scene.Find(ref);
        if (!target) Fail(file, path, "expected the path of an object in the scene, got \"" + ref + "\"");
        return target;
    }

    // Writes one JSON value into the memory at ptr, which must hold an object of the type t
    // describes. Maps, lists and records come back here for their parts, with the path extended,
    // so a message names the exact entry.
    void Value(const json& v, void* ptr, const TypeInfo* t, GameObject* owner, const std::string& path) {
        if (failed()) return;
        switch (t->kind) {
        case Kind::Int:
            *static_cast<int32_t*>(ptr) = Int(v, path);
            break;
        case Kind::Float:
            *static_cast<float*>(ptr) = Number(v, path);
            break;
        case Kind::Bool:
            *static_cast<bool*>(ptr) = Flag(v, path);
            break;
        case Kind::String:
            *static_cast<std::string*>(ptr) = Text(v, path);
            break;
        case Kind::Vec2:
            *static_cast<Vec2*>(ptr) = Pair(v, path);
            break;
        case Kind::Vec3:
            *static_cast<Vec3*>(ptr) = Triple(v, path);
            break;
        case Kind::Map:
            if (!v.IsObject())
                Fail(file, path, "expected {\"name\": " + t->elem->name + ", ...}, got " + Describe(v));
            // insert gives the place for this key's value, which is then filled like any field.
            for (auto&& [key, x] : v.Members())
                Value(x, t->insert(ptr, key), t->elem, owner, path + "." + key);
            break;
        case Kind::Custom: {
            std::string expected;
            // The type reads itself from JSON and, when it can't, says what it expected; the value
            // found is added here.
            if (!t->fromJson(v, ptr, expected)) Fail(file, path, expected + ", got " + Describe(v));
            break;
        }
        case Kind::Color:
            *static_cast<Color*>(ptr) = ColorOf(v, path);
            break;
        case Kind::Enum: {
            int32_t value = 0;
            // An enum may be given by name or by number. The number's range is tested before the
            // cast, so 4294967297 is refused instead of being cut down to 1.
            bool ok = (v.IsString() && t->enumInfo->Parse(v.String(), value)) ||
                      (v.IsInteger() && v.Integer() >= INT32_MIN && v.Integer() <= INT32_MAX &&
                       t->enumInfo->Has(static_cast<int32_t>(v.Integer())) &&
                       (value = static_cast<int32_t>(v.Integer()), true));
            // The message lists the accepted names, so the content can be corrected without
            // looking at the class.
            if (!ok) {
                std::string names;
                for (const auto& m : t->enumInfo->members)
                    names += (names.empty() ? "" : ", ") + std::string(m.first);
                Fail(file, path, "expected a " + t->name + " (" + names + "), got " + Describe(v));
            }
            *static_cast<int32_t*>(ptr) = value;
            break;
        }
        case Kind::Object:
            // null empties the reference on purpose; a wrong path is an error.
            if (v.IsNull())
                *static_cast<GameObject**>(ptr) = nullptr;
            else
                *static_cast<GameObject**>(ptr) = Resolve(Text(v, path), owner, path);
            break;
        case Kind::Component:
            if (v.IsNull()) {
                t->setComponentFrom(ptr, nullptr);
            } else {
                GameObject* target = Resolve(Text(v, path), owner, path);
                // The path names an object, and the component of the wanted type is taken from it;
                // an object without one is refused.
                if (!t->setComponentFrom(ptr, target))
                    Fail(file, path, "expected an object with a " + t->name + ", got \"" + v.String() + "\"");
            }
            break;
        case Kind::List:
            if (!v.IsArray()) return Fail(file, path, "expected a list, got " + Describe(v));
            // The list takes its new size before any entry is written, as `at` needs the entries
            // to exist. A list of fixed length refuses another size, and the message then gives
            // the length it has.
            if (!t->resize(ptr, v.size()))
                return Fail(file, path, "expected exactly " + std::to_string(t->size(ptr)) + " entries");
            for (size_t i = 0; i < v.size(); ++i)
                Value(v[i], t->at(ptr, i), t->elem, owner, path + "[" + std::to_string(i) + "]");
            break;
        case Kind::Record: {
            Fields(v, ptr, t, owner, path);
            std::string field;
            // A record's own check sees it only after all its fields were read without failure, so
            // it never judges a half-filled one.
            if (const char* what = t->check && !failed() ? t->check(ptr, field) : nullptr)
                Fail(file, path + "." + field, what);
            break;
        }
        // Such a field still shows up in the reflection, so content that names it gets this
        // message and not "unknown field".
        case Kind::Pointer:
            Fail(file, path, "expected nothing: this field is set while the game runs");
        }
    }

    // Fills either a record through its type or a component through its own ForEachField; with a
    // component, record and t are not used and may be null. Fields the content doesn't mention
    // keep the values they have.
    void Fields(const json& v, void* record, const TypeInfo* t, GameObject* owner, const std::string& path,
                Component* component = nullptr) {
        if (failed()) return;
        if (!v.IsObject()) return Fail(file, path, "expected an object, got " + Describe(v));
        // The walk follows the content's keys, not the class's fields, so that a key without a
        // field is noticed.
        for (auto&& member : v.Members()) {
            // Named references, not structured bindings: lambdas below capture them (clang 14).
            const auto& key = member.first;
            const auto& value = member.second;
            FieldRef f;
            auto visit = [&](const char* n, void* p, const TypeInfo* ft) {
                // The visit can't be stopped early, so the test on f keeps the first field of that
                // name.
                if (!f && key == n) f = {p, ft};
            };
            if (component)
                component->ForEachField(visit);
            else
                t->forEachField(record, visit);
            // The names are gathered in a second visit, made only when there is a failure to
            // report.
            if (!f) {
                std::string names;
                auto list = [&](const char* n, void*, const TypeInfo*) {
                    names += (names.empty() ? "" : ", ") + std::string(n);
                };
                if (component)
                    component->ForEachField(list);
                else
                    t->forEachField(record, list);
                return Fail(file, path + "." + key, "unknown field; expected one of " + names);
            }
            Value(value, f.ptr, f.type, owner, path + "." + key);
        }
    }
};

bool ReadJson(const std::string& path, json& out, std::string& error) {
    if (ReadJsonFile(path, out, error)) return true;
    // The reader's message gets the file's path in front, in the same form as the builder's
    // messages.
    error = path + ": " + error;
    return false;
}
} // namespace

// Loads main.json and the files it includes, and creates no objects. False, with the problem, at
// the first thing wrong; Build should follow only a successful Read.
bool SceneContent::Read(const std::string& contentDir, std::string& error) {
    // Starting from empty data keeps a second Read from mixing with the first.
    data_ = std::make_unique<Data>();
    std::string dir = contentDir + "/scene/";
    json main;
    if (!ReadJson(dir + "main.json", main, error)) return false;
    // main.json comes first and the includes follow in the order listed; Build creates the root
    // objects in that order.
    std::vector<std::pair<std::string, json>> files{{"main.json", main}};
    if (!main.IsObject()) {
        error = dir + "main.json: $: expected an object";
        return false;
    }
    if (main.Has("include")) {
        if (!main.At("include").IsArray()) {
            error = dir + "main.json: $.include: expected a list of file names";
            return false;
        }
        for (size_t i = 0; i < main.At("include").size(); ++i) {
            const json& name = main.At("include")[i];
            if (!name.IsString()) {
                error = dir + "main.json: $.include[" + std::to_string(i) + "]: expected a file name";
                return false;
            }
            // Only files of the scene folder itself: no folders, no way out of it.
            const std::string& n = name.String();
            // "levels.json" passes; "a/b.json", "..\\b.json", "c:b.json" and names that start with
            // a dot do not.
            if (n.empty() || n.find_first_of("/\\") != std::string::npos || n[0] == '.' ||
                n.find(':') != std::string::npos) {
                error = dir + "main.json: $.include[" + std::to_string(i) +
                        "]: expected a file name inside the scene folder, got " + name.Describe();
                return false;
            }
            json part;
            if (!ReadJson(dir + n, part, error)) return false;
            files.emplace_back(name.String(), std::move(part));
        }
    }
    // Each file must be an object holding only the three known keys, so a misspelt "objects" is
    // reported and not skipped.
    for (auto& [name, j] : files) {
        std::string file = dir + name;
        if (!j.IsObject()) {
            error = file + ": $: expected an object";
            return false;
        }
        for (auto&& [k, v] : j.Members()) {
            if (k != "include" && k != "defs" && k != "objects") {
                error = file + ": $." + k + ": unknown key; expected one of include, defs, objects";
                return false;
            }
            // Includes in other files are refused, so there is no chain of files to follow.
            if (k == "include" && name != "main.json") {
                error = file + ": $.include: expected includes in main.json only";
                return false;
            }
        }
        if (j.Has("defs")) {
            if (!j.At("defs").IsObject()) {
                error = file + ": $.defs: expected an object of named objects";
                return false;
            }
            for (auto&& [k, v] : j.At("defs").Members()) {
                // Defs are gathered from all files before any object is built, so the order of the
                // files doesn't matter to "like".
                if (data_->defs.count(k)) { // the same name in two files would silently replace one
                    error = file + ": $.defs." + k + ": expected a def name not used by another file";
                    return false;
                }
                data_->defs[k] = v;
            }
        }
        if (j.Has("objects")) {
            if (!j.At("objects").IsArray()) {
                error = file + ": $.objects: expected a list of objects";
                return false;
            }
            data_->sources.push_back({file, j.At("objects")});
        }
    }
    return true;
}

// Adds the content's objects to a scene that may already hold others. The data is only read, so
// one Read can serve several builds.
bool SceneContent::Build(Scene& scene, const ComponentRegistry& registry, std::string& error,
                         Scope scope) const {
    // Roots from this index on belong to this build; a failure must leave the earlier ones alone.
    size_t firstRoot = scene.roots().size();
    Builder b{scene, registry, data_->defs, {}, {}, {}};
    for (const auto& src : data_->sources) {
        b.file = src.file;
        for (size_t i = 0; i < src.objects.size(); ++i)
            b.Object(src.objects[i], nullptr, "$.objects[" + std::to_string(i) + "]", 1);
    }
    // By now every object exists, so a field may refer to one created after its owner or in
    // another file. After a failure above, Fields returns at once.
    for (auto& p : b.pending) {
        b.file = p.file;
        b.Fields(p.fields, nullptr, nullptr, p.owner, p.path, p.component);
    }
    // A part of a game may lack managers, so only a whole one is checked for them. A missing
    // manager has no place of its own and is reported against the first file with objects.
    if (scope == Scope::WholeGame && !b.failed())
        b.CheckWholeGame(data_->sources.empty() ? "main.json" : data_->sources[0].file);
    // Only what went wrong here decides: error may hold an older message of the caller's.
    if (!b.failed()) return true;
    error = b.error;
    // The pointers are copied out first, so the loop that destroys doesn't walk the scene's own
    // list of roots.
    std::vector<GameObject*> built;
    for (size_t i = firstRoot; i < scene.roots().size(); ++i) built.push_back(scene.roots()[i].get());
    for (GameObject* o : built) scene.Destroy(o);
    // Flushing here takes the failed objects out before the caller goes on, instead of at the end
    // of a frame.
    scene.FlushDestroyed();
    return false;
}
