// What a scene object can show or offer besides its components: a sprite (world sprite or UI
// image), a UI text, a slider, a button, an animator and a camera. Each declares its authored
// properties once in Reflect; content, the runner's paths, dumps and copies all go by it.
#pragma once

#include "platform/Math.h"
#include "platform/Reflect.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// Named float parameters of a sprite's material ("_Arc2" of a timer ring).
struct Material {
    std::vector<std::pair<std::string, float>> params;

    bool Has(const std::string& name) const;
    float Get(const std::string& name) const; // 0 when absent
    void Set(const std::string& name, float value);
    float* Find(const std::string& name); // nullptr when absent
};

// A sprite's material is shared by its copies; its parameters read and write as a map.
template <>
struct MapTraits<std::shared_ptr<Material>> {
    static constexpr bool kIsMap = true;
    using Value = float;
    using M = std::shared_ptr<Material>;
    static size_t Size(const M& m) { return m->params.size(); }
    static const std::string& KeyAt(const M& m, size_t i) { return m->params[i].first; }
    static float* ValueAt(M& m, size_t i) { return &m->params[i].second; }
    static float* Find(M& m, const std::string& k) { return m->Find(k); }
    static float* Insert(M& m, const std::string& k) {
        if (!m->Has(k)) m->Set(k, 0);
        return m->Find(k);
    }
};

// Picture: an SVG picture from content/art; ring: a ring whose material parameter "_Arc2" gives
// the degrees left to run; rect: a plain coloured rectangle.
#define SO_SPRITE_SHAPES(X) X(Picture, 0, "picture") X(Ring, 1, "ring") X(Rect, 2, "rect")
SO_NAMED_ENUM(SpriteShape, SO_SPRITE_SHAPES)

struct Sprite {
    std::string picture; // path under content/art without ".svg", e.g. "kitchen/plate"
    Vec2 size{1, 1};     // world units for world sprites; ignored for UI images (the rect is used)
    Vec2 pivot{0.5f, 0.5f};
    int sortingOrder = 0;
    Color color;
    std::shared_ptr<Material> material = std::make_shared<Material>();
    SpriteShape shape = SpriteShape::Picture;
    float ringWidth = 0.2f;      // ring thickness as a fraction of its size
    bool collider = false;       // world sprites: takes taps
    bool tapsOnChildren = false; // a collider that also takes the taps on what its children draw
    bool raycastTarget = true;   // UI images: blocks taps to what lies below
    bool preserveAspect = false; // pictures: fit inside the rectangle keeping their own proportions
    // World backdrops: where a narrow screen (4:3, portrait) shows more than the picture, the screen
    // above and below it is filled with these colours, the picture's own edge colours (alpha 0: none).
    Color fillAbove{0, 0, 0, 0};
    Color fillBelow{0, 0, 0, 0};

    SO_FIELDS(picture, size, pivot, sortingOrder, color, material, shape, ringWidth, collider, tapsOnChildren,
              raycastTarget, preserveAspect, fillAbove, fillBelow)
    // Sorting orders are kept within 16 bits, so that layers add without overflow.
    static constexpr int kMaxSortingOrder = 32767;
    const char* Check(std::string& field) const;
};

struct UIText {
#define SO_TEXT_ALIGNS(X) X(Left, 0, "left") X(Center, 1, "center") X(Right, 2, "right")
    SO_NESTED_NAMED_ENUM(Align, SO_TEXT_ALIGNS)
    std::string text;
    float fontSize = 36; // in UI units
    Color color{0.23f, 0.16f, 0.13f, 1};
    bool bold = false;
    Align align = Align::Center;
    Color outline{0, 0, 0, 0}; // drawn when alpha > 0
    // One line that is drawn smaller when it is wider than its rectangle (counts of any size).
    bool shrinkToFit = false;
    // Wrapped lines that come out taller than the rectangle are drawn smaller until they fit, down
    // to three quarters of the size (a longer language, a larger text size); below that they spill.
    bool shrinkLinesToFit = false;
    // The authored text is the game's own English, shown in the player's language; false for texts
    // that stay as written whatever the language (a level number's "LEVEL 1").
    bool translate = true;

    SO_FIELDS(text, fontSize, color, bold, align, outline, shrinkToFit, shrinkLinesToFit, translate)

    // Kept by the scene's translation (not authored): the English text, and what was last put in
    // `text` from it, so that a text the code has since replaced is left alone on a change of language.
    std::string english, translated;
    const char* Check(std::string& field) const;
};

// A call of a component operation by its class and operation name with an argument. Authored as
// {"call": "UIManager.SelectMenu", "arg": "Settings" | 3 | true, "text": "..."}.
struct Binding {
    std::string target; // "UIManager.SelectMenu"
    std::string arg;    // name or number; empty for none
    std::string text;   // optional text argument

    static constexpr const char* kJsonName = "call";
    static bool FromJson(const JsonValue& v, Binding& b, std::string& expected);
    static JsonValue ToJson(const Binding& b);
};

struct Button {
    std::vector<Binding> onClick;
    bool interactable = true;
    bool pressed = false; // held down right now (drawn a little smaller and darker)

    SO_FIELDS(onClick, interactable)
};

struct Slider {
    float value = 0, minValue = 0, maxValue = 1;
    std::string track = "ui/slider_track", fill = "ui/slider_fill", knob = "ui/slider_knob";
    std::vector<Binding> onValueChanged;

    template <class V>
    void Reflect(V& v) {
        v("value", value), v("min", minValue), v("max", maxValue);
        v("track", track), v("fill", fill), v("knob", knob);
        v("onValueChanged", onValueChanged);
    }
    const char* Check(std::string& field) const;
};

struct AnimationState {
    std::vector<std::string> frames; // pictures, shown in turn
    float fps = 6;

    SO_FIELDS(frames, fps)
};

struct Animator {
    std::map<std::string, AnimationState> states;
    std::string current;
    float time = 0;

    // Authored: the states and the one playing from the start.
    template <class V>
    void Reflect(V& v) {
        v("states", states), v("play", current);
    }
    const char* Check(std::string& field) const;

    // Switches to a state by name and restarts it; an unknown name keeps the picture.
    void Play(const std::string& state);
    // The picture to show now, or nullptr when no state is playing.
    const std::string* CurrentFrame() const;
};

struct Camera {
    float orthographicSize = 6.5f; // half the visible height in world units
    float aspect = 16.0f / 9.0f;   // width / height of the screen

    SO_FIELDS(orthographicSize, aspect)
    const char* Check(std::string& field) const;
};
