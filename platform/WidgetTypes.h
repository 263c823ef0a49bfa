// The widgets a scene object can carry, each with the key content authors it under. The content
// loader, the runner's paths, dumps and template copies all walk this one table, and each widget's
// properties come from its Reflect, so a property added there is loaded, read, written, dumped and
// copied with no other change. More widget kinds (a test's, say) join with RegisterWidget.
#pragma once

#include "platform/GameObject.h"
#include "platform/Reflect.h"

#include <memory>
#include <vector>

struct WidgetType {
    enum class Where { World, UI, Any };
    const char* key; // "sprite", "image", "text", ...
    Where where;
    const TypeInfo* type; // a record
    // The widget of o, or nullptr when o has none (or is on the other side of the canvas).
    void* (*get)(GameObject& o);
    // Gives o the widget (a default one) and returns it.
    void* (*add)(GameObject& o);
    // Copies from's widget, if any, onto to.
    void (*copy)(const GameObject& from, GameObject& to);
    bool alias = false; // a second key for a widget already listed (copied once)
};

// Every widget kind in the order paths search them for a property name.
const std::vector<const WidgetType*>& WidgetTypes();
// The transform and the UI rectangle as reflected records of an object (position, scale,
// rotation; anchor, size, stretchWidth).
const TypeInfo* TransformType();
const TypeInfo* RectType();
// Copies every field of an object's reflected record (TransformType, RectType) from one object to another.
void CopyFields(const TypeInfo* record, const GameObject& from, GameObject& to);

namespace widget_detail {
void Add(const WidgetType* type);
} // namespace widget_detail

// Adds a widget kind kept beside the built-in ones on each object that has it.
template <class W>
const WidgetType& RegisterWidget(const char* key, WidgetType::Where where) {
    static WidgetType type{key,
                           where,
                           TypeOf<W>(),
                           [](GameObject& o) -> void* { return o.FindExtraWidget(&type); },
                           [](GameObject& o) -> void* {
                               if (void* w = o.FindExtraWidget(&type)) return w;
                               return o.SetExtraWidget(&type, std::make_shared<W>());
                           },
                           [](const GameObject& from, GameObject& to) {
                               if (void* w = from.FindExtraWidget(&type))
                                   to.SetExtraWidget(&type, std::make_shared<W>(*static_cast<W*>(w)));
                           }};
    static const bool added = (widget_detail::Add(&type), true);
    (void)added;
    return type;
}
