/*
 * Builds the table of widget kinds and the field-by-field copying of an object's transform and UI
 * rectangle. A table entry is a set of plain function pointers, so callers can get, add or copy a
 * widget without knowing its C++ type. The built-in kinds are placed on first use and registered
 * kinds are appended behind them, which fixes the search order. Transform and rectangle have no
 * object of their own: their records walk fields of the GameObject itself.
 */
#include "platform/WidgetTypes.h"

#include <utility>

namespace {
// The member pointer is a template argument so that the lambdas capture nothing and convert to
// function pointers.
template <class W, std::unique_ptr<W> GameObject::*Member, WidgetType::Where Where>
WidgetType Builtin(const char* key, bool alias = false) {
    return {key,
            Where,
            TypeOf<W>(),
            [](GameObject& o) -> void* {
                // Sprite is listed twice: on a UI object the "sprite" entry yields nullptr and the
                // "image" entry yields the widget, and the reverse in the world.
                bool side = Where == WidgetType::Where::Any || (Where == WidgetType::Where::UI) == o.isUI;
                return side ? (o.*Member).get() : nullptr;
            },
            [](GameObject& o) -> void* {
                // An existing widget is kept with its values. The side is not checked here, so get
                // may still return nullptr after add.
                if (!(o.*Member)) o.*Member = std::make_unique<W>();
                return (o.*Member).get();
            },
            [](const GameObject& from, GameObject& to) {
                // A sprite shares its material. An object that had the widget already (a copy
                // made again in place) takes the values into it, without allocating anew.
                if (!(from.*Member))
                    (to.*Member).reset();
                else if (to.*Member)
                    *(to.*Member) = *(from.*Member);
                else
                    to.*Member = std::make_unique<W>(*(from.*Member));
            },
            alias};
}

template <class F>
TypeInfo ObjectRecord(const char* name, F forEach) {
    TypeInfo t{};
    t.kind = Kind::Record, t.name = name, t.forEachField = forEach;
    return t;
}

// Turns the typed calls of a Reflect method into untyped ones carrying an address and a TypeInfo.
// It holds fn by reference, so it must not outlive the walk.
struct Visit {
    const FieldFn& fn;
    template <class T>
    void operator()(const char* name, T& field) const {
        fn(name, &field, TypeOf<T>());
    }
};

// A function-local static is built on first call, so a registration during static initialisation
// finds the built-ins already in place.
std::vector<const WidgetType*>& Table() {
    static const WidgetType kBuiltins[] = {
        Builtin<Sprite, &GameObject::sprite, WidgetType::Where::World>("sprite"),
        Builtin<Sprite, &GameObject::sprite, WidgetType::Where::UI>("image", true),
        Builtin<UIText, &GameObject::text, WidgetType::Where::UI>("text"),
        Builtin<Slider, &GameObject::slider, WidgetType::Where::UI>("slider"),
        Builtin<Button, &GameObject::button, WidgetType::Where::UI>("button"),
        Builtin<Animator, &GameObject::animator, WidgetType::Where::Any>("animator"),
        Builtin<Camera, &GameObject::camera, WidgetType::Where::Any>("camera"),
        {"ui", WidgetType::Where::UI, RectType(),
         [](GameObject& o) -> void* { return o.isUI ? &o : nullptr; },
         [](GameObject& o) -> void* { return &o; },
         [](const GameObject& from, GameObject& to) { CopyFields(RectType(), from, to); }, false},
    };
    static std::vector<const WidgetType*> table = [] {
        std::vector<const WidgetType*> t;
        for (const WidgetType& w : kBuiltins) t.push_back(&w);
        return t;
    }();
    return table;
}
} // namespace

const TypeInfo* TransformType() {
    static const TypeInfo t = ObjectRecord("transform", [](void* o, const FieldFn& fn) {
        Visit v{fn};
        static_cast<GameObject*>(o)->ReflectTransform(v);
    });
    return &t;
}

const TypeInfo* RectType() {
    static const TypeInfo t = ObjectRecord("UI rectangle", [](void* o, const FieldFn& fn) {
        Visit v{fn};
        static_cast<GameObject*>(o)->ReflectRect(v);
    });
    return &t;
}

const std::vector<const WidgetType*>& WidgetTypes() { return Table(); }

namespace {
// The fields of one record in a fixed array (a transform or rectangle has a handful), so that a
// copy allocates nothing.
struct FieldList {
    static constexpr size_t kInline = 16;
    void* inlined[kInline];
    std::vector<void*> more;
    size_t count = 0;
    void Add(void* f) {
        if (count < kInline)
            inlined[count] = f;
        else
            more.push_back(f);
        ++count;
    }
    // Field 16 is the first to overflow and sits at more[0].
    void* At(size_t i) const { return i < kInline ? inlined[i] : more[i - kInline]; }
};
} // namespace

// Pairs fields purely by position: the first walk lists the source addresses, the second takes
// them in turn. The record must therefore visit the same fields in the same order for both
// objects.
void CopyFields(const TypeInfo* record, const GameObject& from, GameObject& to) {
    // Each walk's function captures what fits in the function object itself.
    FieldList source;
    FieldList* fields = &source;
    // forEachField takes a mutable object; this walk only gathers addresses.
    record->forEachField(const_cast<GameObject*>(&from),
                         [fields](const char*, void* f, const TypeInfo*) { fields->Add(f); });
    size_t next = 0;
    struct Target {
        FieldList* fields;
        size_t* next;
    } target{fields, &next};
    record->forEachField(&to, [target](const char*, void* f, const TypeInfo* t) {
        t->copy(f, target.fields->At((*target.next)++));
    });
}

// Stores the pointer, so the type must live as long as the table. Appending can invalidate
// iterators, so don't register while looping over WidgetTypes().
void widget_detail::Add(const WidgetType* type) { Table().push_back(type); }
