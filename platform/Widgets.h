// What a scene object can show or offer besides its components: a sprite (world sprite or UI
// image), a UI text, a slider, a button, an animator and a camera.
#pragma once

#include "platform/Math.h"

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
};

enum class SpriteShape {
    Picture, // an SVG picture from content/art
    Ring,    // a ring whose material parameter "_Arc2" gives the degrees left to run
    Rect,    // a plain coloured rectangle
};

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
    bool raycastTarget = true;   // UI images: blocks taps to what lies below
    bool preserveAspect = false; // pictures: fit inside the rectangle keeping their own proportions
};

struct UIText {
    enum class Align { Left, Center, Right };
    std::string text;
    float fontSize = 36; // in UI units
    Color color{0.23f, 0.16f, 0.13f, 1};
    bool bold = false;
    Align align = Align::Center;
    Color outline{0, 0, 0, 0}; // drawn when alpha > 0
};

// A call of a component operation by its class and operation name with an argument.
struct Binding {
    std::string target; // "UIManager.SelectMenu"
    std::string arg;    // name or number; empty for none
    std::string text;   // optional text argument
};

struct Button {
    std::vector<Binding> onClick;
    bool interactable = true;
    bool pressed = false; // held down right now (drawn a little smaller and darker)
};

struct Slider {
    float value = 0, minValue = 0, maxValue = 1;
    std::string track = "ui/slider_track", fill = "ui/slider_fill", knob = "ui/slider_knob";
    std::vector<Binding> onValueChanged;
};

struct AnimationState {
    std::vector<std::string> frames; // pictures, shown in turn
    float fps = 6;
};

struct Animator {
    std::map<std::string, AnimationState> states;
    std::string current;
    float time = 0;
    // Switches to a state by name and restarts it; an unknown name keeps the picture.
    void Play(const std::string& state);
    // The picture to show now, or nullptr when no state is playing.
    const std::string* CurrentFrame() const;
};

struct Camera {
    float orthographicSize = 6.5f; // half the visible height in world units
    float aspect = 16.0f / 9.0f;   // width / height of the screen
};
