#include "platform/ContentLoader.h"

#include "platform/Audio.h"
#include "platform/Scene.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

using json = nlohmann::json;

namespace {
// A failure while building, already phrased as "FILE: PATH: expected ...".
struct BadContent : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Source {
    std::string file;
    json objects; // array
};

std::string Describe(const json& v) {
    std::string s = v.dump();
    return s.size() > 40 ? s.substr(0, 37) + "..." : s;
}
} // namespace

struct SceneContent::Data {
    std::vector<Source> sources;
    std::map<std::string, json> defs;
};

SceneContent::SceneContent() : data_(std::make_unique<Data>()) {}
SceneContent::~SceneContent() = default;

std::unique_ptr<Component> ComponentRegistry::Create(const std::string& type) const {
    auto it = factories_.find(type);
    return it == factories_.end() ? nullptr : it->second();
}

namespace {
void Fail(const std::string& file, const std::string& path, const std::string& what) {
    throw BadContent(file + ": " + path + ": " + what);
}

// Resolves "like": a def merged under the object's own keys (objects merge, the rest replaces).
json Merge(const json& base, const json& over) {
    if (!base.is_object() || !over.is_object()) return over;
    json out = base;
    for (auto& [k, v] : over.items()) out[k] = out.contains(k) ? Merge(out[k], v) : v;
    return out;
}

json ResolveLike(const json& obj, const std::map<std::string, json>& defs, const std::string& file,
                 const std::string& path, int depth = 0) {
    if (!obj.is_object() || !obj.contains("like")) return obj;
    if (depth > 16) Fail(file, path + ".like", "expected a def that does not refer to itself");
    const json& like = obj["like"];
    if (!like.is_string()) Fail(file, path + ".like", "expected the name of a def, got " + Describe(like));
    auto it = defs.find(like.get<std::string>());
    if (it == defs.end()) Fail(file, path + ".like", "expected the name of a def, got " + Describe(like));
    json own = obj;
    own.erase("like");
    return Merge(ResolveLike(it->second, defs, file, path, depth + 1), own);
}

struct Builder {
    Scene& scene;
    const ComponentRegistry& registry;
    const std::map<std::string, json>& defs;
    std::string file;

    struct PendingComponent {
        Component* component;
        GameObject* owner;
        json fields;
        std::string path;
        std::string file;
    };
    std::vector<PendingComponent> pending;

    float Number(const json& v, const std::string& path) {
        if (!v.is_number()) Fail(file, path, "expected a number, got " + Describe(v));
        return v.get<float>();
    }
    Vec2 Pair(const json& v, const std::string& path) {
        if (!v.is_array() || v.size() != 2) Fail(file, path, "expected [x, y], got " + Describe(v));
        return {Number(v[0], path + "[0]"), Number(v[1], path + "[1]")};
    }
    Vec3 Triple(const json& v, const std::string& path) {
        if (!v.is_array() || (v.size() != 2 && v.size() != 3))
            Fail(file, path, "expected [x, y] or [x, y, z], got " + Describe(v));
        return {Number(v[0], path + "[0]"), Number(v[1], path + "[1]"),
                v.size() == 3 ? Number(v[2], path + "[2]") : 0};
    }
    Color ColorOf(const json& v, const std::string& path) {
        if (v.is_string()) {
            std::string s = v.get<std::string>();
            auto hex = [&](size_t i) { return std::stoi(s.substr(i, 2), nullptr, 16) / 255.0f; };
            bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                      s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
            if (!ok) Fail(file, path, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got " + Describe(v));
            return {hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.0f};
        }
        if (!v.is_array() || (v.size() != 3 && v.size() != 4))
            Fail(file, path, "expected a colour [r, g, b, a] or \"#RRGGBB\", got " + Describe(v));
        return {Number(v[0], path + "[0]"), Number(v[1], path + "[1]"), Number(v[2], path + "[2]"),
                v.size() == 4 ? Number(v[3], path + "[3]") : 1.0f};
    }
    std::string Text(const json& v, const std::string& path) {
        if (!v.is_string()) Fail(file, path, "expected a text, got " + Describe(v));
        return v.get<std::string>();
    }
    bool Flag(const json& v, const std::string& path) {
        if (!v.is_boolean()) Fail(file, path, "expected true or false, got " + Describe(v));
        return v.get<bool>();
    }
    void CheckKeys(const json& v, const std::string& path, std::initializer_list<const char*> allowed) {
        if (!v.is_object()) Fail(file, path, "expected an object, got " + Describe(v));
        for (auto& [k, _] : v.items()) {
            bool ok = false;
            for (const char* a : allowed) ok = ok || k == a;
            if (!ok) {
                std::string list;
                for (const char* a : allowed) list += (list.empty() ? "" : ", ") + std::string(a);
                Fail(file, path + "." + k, "unknown key; expected one of " + list);
            }
        }
    }

    std::vector<Binding> Bindings(const json& v, const std::string& path) {
        if (!v.is_array()) Fail(file, path, "expected a list of calls, got " + Describe(v));
        std::vector<Binding> out;
        for (size_t i = 0; i < v.size(); ++i) {
            std::string p = path + "[" + std::to_string(i) + "]";
            CheckKeys(v[i], p, {"call", "arg", "text"});
            if (!v[i].contains("call")) Fail(file, p + ".call", "expected \"Class.Operation\"");
            Binding b;
            b.target = Text(v[i]["call"], p + ".call");
            if (b.target.find('.') == std::string::npos)
                Fail(file, p + ".call", "expected \"Class.Operation\"");
            if (v[i].contains("arg")) {
                const json& a = v[i]["arg"];
                if (a.is_number_integer())
                    b.arg = std::to_string(a.get<int>());
                else if (a.is_boolean())
                    b.arg = a.get<bool>() ? "1" : "0";
                else
                    b.arg = Text(a, p + ".arg");
            }
            if (v[i].contains("text")) b.text = Text(v[i]["text"], p + ".text");
            out.push_back(std::move(b));
        }
        return out;
    }

    void SpriteOf(Sprite& s, const json& v, const std::string& path) {
        CheckKeys(v, path,
                  {"picture", "size", "pivot", "sortingOrder", "color", "material", "shape", "ringWidth",
                   "collider", "raycastTarget", "preserveAspect"});
        if (v.contains("picture")) s.picture = Text(v["picture"], path + ".picture");
        if (v.contains("size")) s.size = Pair(v["size"], path + ".size");
        if (v.contains("pivot")) s.pivot = Pair(v["pivot"], path + ".pivot");
        if (v.contains("sortingOrder")) {
            if (!v["sortingOrder"].is_number_integer())
                Fail(file, path + ".sortingOrder", "expected an integer");
            s.sortingOrder = v["sortingOrder"].get<int>();
        }
        if (v.contains("color")) s.color = ColorOf(v["color"], path + ".color");
        if (v.contains("material")) {
            if (!v["material"].is_object()) Fail(file, path + ".material", "expected {\"_Param\": number}");
            for (auto& [k, x] : v["material"].items()) s.material->Set(k, Number(x, path + ".material." + k));
        }
        if (v.contains("shape")) {
            std::string shape = Text(v["shape"], path + ".shape");
            if (shape == "picture")
                s.shape = SpriteShape::Picture;
            else if (shape == "ring")
                s.shape = SpriteShape::Ring;
            else if (shape == "rect")
                s.shape = SpriteShape::Rect;
            else
                Fail(file, path + ".shape",
                     "expected one of picture, ring, rect, got " + Describe(v["shape"]));
        }
        if (v.contains("ringWidth")) s.ringWidth = Number(v["ringWidth"], path + ".ringWidth");
        if (v.contains("collider")) s.collider = Flag(v["collider"], path + ".collider");
        if (v.contains("raycastTarget")) s.raycastTarget = Flag(v["raycastTarget"], path + ".raycastTarget");
        if (v.contains("preserveAspect"))
            s.preserveAspect = Flag(v["preserveAspect"], path + ".preserveAspect");
    }

    GameObject* Object(const json& raw, GameObject* parent, const std::string& path) {
        json v = ResolveLike(raw, defs, file, path);
        CheckKeys(v, path,
                  {"name", "active", "position", "scale", "rotation", "ui", "canvas", "sprite", "image",
                   "text", "slider", "button", "animator", "camera", "components", "children"});
        if (!v.contains("name")) Fail(file, path + ".name", "expected the object's name");
        std::string name = Text(v["name"], path + ".name");
        if (name.empty() || name.find('/') != std::string::npos)
            Fail(file, path + ".name", "expected a name without \"/\", got " + Describe(v["name"]));
        for (size_t i = 0; parent && i < parent->childCount(); ++i)
            if (parent->child(i)->name == name)
                Fail(file, path + ".name", "expected a name unique among its siblings");
        GameObject* o = scene.CreateObject(name, parent);
        if (v.contains("active")) o->SetActive(Flag(v["active"], path + ".active"));
        if (v.contains("position")) o->localPosition = Triple(v["position"], path + ".position");
        if (v.contains("scale")) o->localScale = Triple(v["scale"], path + ".scale");
        if (v.contains("rotation")) {
            const json& r = v["rotation"];
            o->localRotation = r.is_number() ? Vec3{0, 0, r.get<float>()} : Triple(r, path + ".rotation");
        }
        bool canvas = v.contains("canvas") && Flag(v["canvas"], path + ".canvas");
        if (canvas && parent) Fail(file, path + ".canvas", "expected the canvas to be a root object");
        o->isUI = canvas || (parent && parent->isUI) || v.contains("ui");
        if (v.contains("ui")) {
            if (!o->isUI || !parent || !parent->isUI)
                Fail(file, path + ".ui", "expected UI elements to be placed under the canvas");
            CheckKeys(v["ui"], path + ".ui", {"anchor", "size", "stretchWidth"});
            if (v["ui"].contains("stretchWidth"))
                o->stretchWidth = Flag(v["ui"]["stretchWidth"], path + ".ui.stretchWidth");
            if (v["ui"].contains("anchor")) o->anchor = Pair(v["ui"]["anchor"], path + ".ui.anchor");
            if (v["ui"].contains("size")) o->rectSize = Pair(v["ui"]["size"], path + ".ui.size");
        }
        if (v.contains("sprite")) {
            if (o->isUI) Fail(file, path + ".sprite", "expected \"image\" for a UI element");
            o->sprite = std::make_unique<Sprite>();
            SpriteOf(*o->sprite, v["sprite"], path + ".sprite");
        }
        if (v.contains("image")) {
            if (!o->isUI) Fail(file, path + ".image", "expected \"sprite\" for an object outside the canvas");
            o->sprite = std::make_unique<Sprite>();
            SpriteOf(*o->sprite, v["image"], path + ".image");
        }
        if (v.contains("text")) {
            if (!o->isUI) Fail(file, path + ".text", "expected texts on UI elements under the canvas");
            const json& t = v["text"];
            std::string p = path + ".text";
            CheckKeys(t, p, {"text", "fontSize", "color", "bold", "align", "outline"});
            o->text = std::make_unique<UIText>();
            if (t.contains("text")) o->text->text = Text(t["text"], p + ".text");
            if (t.contains("fontSize")) o->text->fontSize = Number(t["fontSize"], p + ".fontSize");
            if (t.contains("color")) o->text->color = ColorOf(t["color"], p + ".color");
            if (t.contains("outline")) o->text->outline = ColorOf(t["outline"], p + ".outline");
            if (t.contains("bold")) o->text->bold = Flag(t["bold"], p + ".bold");
            if (t.contains("align")) {
                std::string a = Text(t["align"], p + ".align");
                if (a == "left")
                    o->text->align = UIText::Align::Left;
                else if (a == "center")
                    o->text->align = UIText::Align::Center;
                else if (a == "right")
                    o->text->align = UIText::Align::Right;
                else
                    Fail(file, p + ".align",
                         "expected one of left, center, right, got " + Describe(t["align"]));
            }
        }
        if (v.contains("slider")) {
            if (!o->isUI) Fail(file, path + ".slider", "expected sliders on UI elements under the canvas");
            const json& s = v["slider"];
            std::string p = path + ".slider";
            CheckKeys(s, p, {"value", "min", "max", "track", "fill", "knob", "onValueChanged"});
            o->slider = std::make_unique<Slider>();
            if (s.contains("value")) o->slider->value = Number(s["value"], p + ".value");
            if (s.contains("min")) o->slider->minValue = Number(s["min"], p + ".min");
            if (s.contains("max")) o->slider->maxValue = Number(s["max"], p + ".max");
            if (s.contains("track")) o->slider->track = Text(s["track"], p + ".track");
            if (s.contains("fill")) o->slider->fill = Text(s["fill"], p + ".fill");
            if (s.contains("knob")) o->slider->knob = Text(s["knob"], p + ".knob");
            if (s.contains("onValueChanged"))
                o->slider->onValueChanged = Bindings(s["onValueChanged"], p + ".onValueChanged");
        }
        if (v.contains("button")) {
            if (!o->isUI) Fail(file, path + ".button", "expected buttons on UI elements under the canvas");
            const json& b = v["button"];
            CheckKeys(b, path + ".button", {"onClick", "interactable"});
            o->button = std::make_unique<Button>();
            if (b.contains("onClick")) o->button->onClick = Bindings(b["onClick"], path + ".button.onClick");
            if (b.contains("interactable"))
                o->button->interactable = Flag(b["interactable"], path + ".button.interactable");
        }
        if (v.contains("animator")) {
            const json& a = v["animator"];
            std::string p = path + ".animator";
            CheckKeys(a, p, {"states", "play"});
            o->animator = std::make_unique<Animator>();
            if (a.contains("states")) {
                if (!a["states"].is_object()) Fail(file, p + ".states", "expected {\"State\": {...}}");
                for (auto& [state, sv] : a["states"].items()) {
                    std::string sp = p + ".states." + state;
                    CheckKeys(sv, sp, {"frames", "fps"});
                    AnimationState st;
                    if (!sv.contains("frames") || !sv["frames"].is_array() || sv["frames"].empty())
                        Fail(file, sp + ".frames", "expected a list of pictures");
                    for (size_t i = 0; i < sv["frames"].size(); ++i)
                        st.frames.push_back(Text(sv["frames"][i], sp + ".frames[" + std::to_string(i) + "]"));
                    if (sv.contains("fps")) st.fps = Number(sv["fps"], sp + ".fps");
                    o->animator->states[state] = st;
                }
            }
            if (a.contains("play")) {
                std::string state = Text(a["play"], p + ".play");
                if (!o->animator->states.count(state)) Fail(file, p + ".play", "expected one of the states");
                o->animator->Play(state);
            }
            if (!o->sprite) Fail(file, p, "expected a sprite or image on the object to animate");
            if (const std::string* frame = o->animator->CurrentFrame()) o->sprite->picture = *frame;
        }
        if (v.contains("camera")) {
            CheckKeys(v["camera"], path + ".camera", {"orthographicSize"});
            o->camera = std::make_unique<Camera>();
            if (v["camera"].contains("orthographicSize"))
                o->camera->orthographicSize =
                    Number(v["camera"]["orthographicSize"], path + ".camera.orthographicSize");
        }
        if (v.contains("components")) {
            const json& cs = v["components"];
            if (!cs.is_array()) Fail(file, path + ".components", "expected a list of components");
            for (size_t i = 0; i < cs.size(); ++i) {
                std::string p = path + ".components[" + std::to_string(i) + "]";
                if (!cs[i].is_object() || !cs[i].contains("type") || !cs[i]["type"].is_string())
                    Fail(file, p + ".type", "expected the component's class name");
                std::string type = cs[i]["type"].get<std::string>();
                std::unique_ptr<Component> c = type == AudioChannel::kTypeName
                                                   ? std::unique_ptr<Component>(new AudioChannel())
                                                   : registry.Create(type);
                if (!c)
                    Fail(file, p + ".type",
                         "expected a known component class, got " + Describe(cs[i]["type"]));
                Component* raw = o->AddComponent(std::move(c));
                json fields = cs[i];
                fields.erase("type");
                pending.push_back({raw, o, std::move(fields), p, file});
            }
        }
        if (v.contains("children")) {
            const json& ch = v["children"];
            if (!ch.is_array()) Fail(file, path + ".children", "expected a list of objects");
            for (size_t i = 0; i < ch.size(); ++i)
                Object(ch[i], o, path + ".children[" + std::to_string(i) + "]");
        }
        return o;
    }

    GameObject* Resolve(const std::string& ref, GameObject* owner, const std::string& path) {
        GameObject* target = nullptr;
        if (ref.rfind("./", 0) == 0)
            target = owner->Find(ref.substr(2));
        else if (ref == ".")
            target = owner;
        else if (ref.rfind("../", 0) == 0) {
            GameObject* base = owner->parent();
            std::string rest = ref.substr(3);
            while (base && rest.rfind("../", 0) == 0) base = base->parent(), rest = rest.substr(3);
            target = base ? (rest.empty() ? base : base->Find(rest)) : nullptr;
        } else
            target = scene.Find(ref);
        if (!target) Fail(file, path, "expected the path of an object in the scene, got \"" + ref + "\"");
        return target;
    }

    void Value(const json& v, void* ptr, const TypeInfo* t, GameObject* owner, const std::string& path) {
        switch (t->kind) {
        case Kind::Int:
            if (!v.is_number_integer()) Fail(file, path, "expected an integer, got " + Describe(v));
            *static_cast<int32_t*>(ptr) = v.get<int32_t>();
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
        case Kind::Vec3:
            *static_cast<Vec3*>(ptr) = Triple(v, path);
            break;
        case Kind::Color:
            *static_cast<Color*>(ptr) = ColorOf(v, path);
            break;
        case Kind::Enum: {
            int32_t value = 0;
            bool ok = (v.is_string() && t->enumInfo->Parse(v.get<std::string>(), value)) ||
                      (v.is_number_integer() && t->enumInfo->Has(v.get<int32_t>()) &&
                       (value = v.get<int32_t>(), true));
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
            if (v.is_null())
                *static_cast<GameObject**>(ptr) = nullptr;
            else
                *static_cast<GameObject**>(ptr) = Resolve(Text(v, path), owner, path);
            break;
        case Kind::Component:
            if (v.is_null()) {
                t->setComponentFrom(ptr, nullptr);
            } else {
                GameObject* target = Resolve(Text(v, path), owner, path);
                if (!t->setComponentFrom(ptr, target))
                    Fail(file, path,
                         "expected an object with a " + t->name + ", got \"" + v.get<std::string>() + "\"");
            }
            break;
        case Kind::List:
            if (!v.is_array()) Fail(file, path, "expected a list, got " + Describe(v));
            if (!t->resize(ptr, v.size()))
                Fail(file, path, "expected exactly " + std::to_string(t->size(ptr)) + " entries");
            for (size_t i = 0; i < v.size(); ++i)
                Value(v[i], t->at(ptr, i), t->elem, owner, path + "[" + std::to_string(i) + "]");
            break;
        case Kind::Record:
            Fields(v, ptr, t, owner, path);
            break;
        case Kind::Pointer:
            Fail(file, path, "expected nothing: this field is set while the game runs");
        }
    }

    void Fields(const json& v, void* record, const TypeInfo* t, GameObject* owner, const std::string& path,
                Component* component = nullptr) {
        if (!v.is_object()) Fail(file, path, "expected an object, got " + Describe(v));
        for (auto& item : v.items()) {
            const std::string& key = item.key();
            const json& value = item.value();
            FieldRef f;
            auto visit = [&](const char* n, void* p, const TypeInfo* ft) {
                if (!f && key == n) f = {p, ft};
            };
            if (component)
                component->ForEachField(visit);
            else
                t->forEachField(record, visit);
            if (!f) {
                std::string names;
                auto list = [&](const char* n, void*, const TypeInfo*) {
                    names += (names.empty() ? "" : ", ") + std::string(n);
                };
                if (component)
                    component->ForEachField(list);
                else
                    t->forEachField(record, list);
                Fail(file, path + "." + key, "unknown field; expected one of " + names);
            }
            Value(value, f.ptr, f.type, owner, path + "." + key);
        }
    }
};

bool ReadJson(const std::string& path, json& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    try {
        out = json::parse(buffer.str());
    } catch (const json::parse_error& e) {
        error = path + ": $: expected valid JSON (" + e.what() + ")";
        return false;
    }
    return true;
}
} // namespace

bool SceneContent::Read(const std::string& contentDir, std::string& error) {
    data_ = std::make_unique<Data>();
    std::string dir = contentDir + "/scene/";
    json main;
    if (!ReadJson(dir + "main.json", main, error)) return false;
    std::vector<std::pair<std::string, json>> files{{"main.json", main}};
    if (!main.is_object()) {
        error = dir + "main.json: $: expected an object";
        return false;
    }
    if (main.contains("include")) {
        if (!main["include"].is_array()) {
            error = dir + "main.json: $.include: expected a list of file names";
            return false;
        }
        for (size_t i = 0; i < main["include"].size(); ++i) {
            const json& name = main["include"][i];
            if (!name.is_string()) {
                error = dir + "main.json: $.include[" + std::to_string(i) + "]: expected a file name";
                return false;
            }
            json part;
            if (!ReadJson(dir + name.get<std::string>(), part, error)) return false;
            files.emplace_back(name.get<std::string>(), std::move(part));
        }
    }
    for (auto& [name, j] : files) {
        std::string file = dir + name;
        if (!j.is_object()) {
            error = file + ": $: expected an object";
            return false;
        }
        for (auto& [k, v] : j.items()) {
            if (k != "include" && k != "defs" && k != "objects") {
                error = file + ": $." + k + ": unknown key; expected one of include, defs, objects";
                return false;
            }
            if (k == "include" && name != "main.json") {
                error = file + ": $.include: expected includes in main.json only";
                return false;
            }
        }
        if (j.contains("defs")) {
            if (!j["defs"].is_object()) {
                error = file + ": $.defs: expected an object of named objects";
                return false;
            }
            for (auto& [k, v] : j["defs"].items()) {
                if (data_->defs.count(k)) { // the same name in two files would silently replace one
                    error = file + ": $.defs." + k + ": expected a def name not used by another file";
                    return false;
                }
                data_->defs[k] = v;
            }
        }
        if (j.contains("objects")) {
            if (!j["objects"].is_array()) {
                error = file + ": $.objects: expected a list of objects";
                return false;
            }
            data_->sources.push_back({file, j["objects"]});
        }
    }
    return true;
}

bool SceneContent::Build(Scene& scene, const ComponentRegistry& registry, std::string& error) const {
    size_t firstRoot = scene.roots().size();
    Builder b{scene, registry, data_->defs, {}, {}};
    try {
        for (const auto& src : data_->sources) {
            b.file = src.file;
            for (size_t i = 0; i < src.objects.size(); ++i)
                b.Object(src.objects[i], nullptr, "$.objects[" + std::to_string(i) + "]");
        }
        for (auto& p : b.pending) {
            b.file = p.file;
            b.Fields(p.fields, nullptr, nullptr, p.owner, p.path, p.component);
        }
    } catch (const BadContent& e) {
        error = e.what();
    } catch (const std::exception& e) {
        error = std::string("scene content: ") + e.what();
    }
    if (error.empty()) return true;
    std::vector<GameObject*> built;
    for (size_t i = firstRoot; i < scene.roots().size(); ++i) built.push_back(scene.roots()[i].get());
    for (GameObject* o : built) scene.Destroy(o);
    scene.FlushDestroyed();
    return false;
}
