/*
 * Implements the lookups, frame selection, validation and JSON conversion of the widget data. Each
 * Check stops at the first bad value, puts its name in field and returns the message, or returns
 * nullptr when all values pass. Binding reduces the accepted JSON argument types to one string,
 * which ToJson writes back as a string.
 */
#include "platform/Widgets.h"

#include <cmath>
#include <cstdint>

bool Material::Has(const std::string& name) const {
    for (const auto& p : params)
        if (p.first == name) return true;
    return false;
}

// A missing name reads as 0, just like a stored 0; Has or Find tells them apart.
float Material::Get(const std::string& name) const {
    for (const auto& p : params)
        if (p.first == name) return p.second;
    return 0;
}

void Material::Set(const std::string& name, float value) {
    for (auto& p : params) {
        if (p.first == name) {
            p.second = value;
            return;
        }
    }
    params.emplace_back(name, value);
}

// An unknown state leaves the current one playing. Naming the current state again restarts it from
// its first frame.
void Animator::Play(const std::string& state) {
    if (states.count(state) == 0) return;
    current = state;
    time = 0;
}

const std::string* Animator::CurrentFrame() const {
    auto it = states.find(current);
    if (it == states.end() || it->second.frames.empty()) return nullptr;
    const auto& frames = it->second.frames;
    // Frames repeat in a loop: at 4 fps with 3 frames, time 1 gives floor(4) % 3 = 1, the second
    // frame. A rate of 0 holds the first frame.
    size_t i =
        it->second.fps > 0 ? static_cast<size_t>(std::floor(time * it->second.fps)) % frames.size() : 0;
    return &frames[i];
}

float* Material::Find(const std::string& name) {
    for (auto& p : params)
        if (p.first == name) return &p.second;
    return nullptr;
}

const char* Sprite::Check(std::string& field) const {
    if (sortingOrder < -kMaxSortingOrder || sortingOrder > kMaxSortingOrder)
        return field = "sortingOrder", "expected a sorting order from -32767 to 32767";
    // The negated comparison also refuses NaN, which would slip through a plain size.x < 0 test.
    // The other range checks written this way rely on the same thing.
    if (!(size.x >= 0 && size.y >= 0)) return field = "size", "expected a size of at least 0";
    if (!(ringWidth > 0 && ringWidth <= 1))
        return field = "ringWidth", "expected a ring width above 0 up to 1";
    return nullptr;
}

const char* UIText::Check(std::string& field) const {
    if (!(fontSize > 0 && fontSize <= 1000))
        return field = "fontSize", "expected a font size above 0 up to 1000";
    return nullptr;
}

const char* Slider::Check(std::string& field) const {
    if (!(minValue < maxValue)) return field = "max", "expected max above min";
    if (!(value >= minValue && value <= maxValue)) return field = "value", "expected a value from min to max";
    return nullptr;
}

const char* Animator::Check(std::string& field) const {
    for (const auto& [name, state] : states) {
        if (state.frames.empty()) return field = "states." + name + ".frames", "expected a list of pictures";
        if (!(state.fps >= 0 && state.fps <= 240))
            return field = "states." + name + ".fps", "expected frames per second from 0 to 240";
    }
    // An empty name passes, so an animator may have states without one chosen to play.
    if (!current.empty() && !states.count(current)) return field = "play", "expected one of the states";
    return nullptr;
}

const char* Camera::Check(std::string& field) const {
    if (!(orthographicSize > 0)) return field = "orthographicSize", "expected a size above 0";
    if (!(aspect > 0)) return field = "aspect", "expected an aspect above 0";
    return nullptr;
}

// Use b only after a true result: a bad call leaves it untouched, but a bad arg or text comes
// after the reset and leaves it partly filled.
bool Binding::FromJson(const JsonValue& v, Binding& b, std::string& expected) {
    expected = "expected {\"call\": \"Class.Operation\", \"arg\": ..., \"text\": \"...\"}";
    if (!v.IsObject()) return false;
    // Refusing unknown keys gets a misspelt one reported instead of silently ignored.
    for (const std::string& k : v.Keys())
        if (k != "call" && k != "arg" && k != "text") return false;
    const JsonValue& call = v.At("call");
    if (!call.IsString() || call.String().find('.') == std::string::npos) {
        expected = "expected \"call\": \"Class.Operation\"";
        return false;
    }
    // Clears any arg or text left from earlier use, since both are optional below.
    b = {};
    b.target = call.String();
    if (const JsonValue* a = v.Find("arg")) {
        // The integer 12 becomes "12" and true becomes "1". An integer outside the 32-bit range
        // matches no branch and ends in the error.
        if (a->IsInteger() && a->Integer() >= INT32_MIN && a->Integer() <= INT32_MAX)
            b.arg = std::to_string(a->Integer());
        else if (a->IsBool())
            b.arg.assign(1, a->Bool() ? '1' : '0'); // (not a literal: GCC 12 -O3 sees an overlap)
        else if (a->IsString())
            b.arg = a->String();
        else {
            expected = "expected \"arg\": an integer, true/false or a name";
            return false;
        }
    }
    if (const JsonValue* t = v.Find("text")) {
        if (!t->IsString()) {
            expected = "expected \"text\": a text";
            return false;
        }
        b.text = t->String();
    }
    return true;
}

// Empty arg and text are left out and read back as empty. An argument authored as 12 is written as
// "12", which FromJson turns into the same b.arg.
JsonValue Binding::ToJson(const Binding& b) {
    JsonValue j = JsonValue::MakeObject();
    j.Set("call", JsonValue::MakeString(b.target));
    if (!b.arg.empty()) j.Set("arg", JsonValue::MakeString(b.arg));
    if (!b.text.empty()) j.Set("text", JsonValue::MakeString(b.text));
    return j;
}
