#include "platform/Widgets.h"

#include <cmath>

bool Material::Has(const std::string& name) const {
    for (const auto& p : params)
        if (p.first == name) return true;
    return false;
}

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

void Animator::Play(const std::string& state) {
    if (states.count(state) == 0) return;
    current = state;
    time = 0;
}

const std::string* Animator::CurrentFrame() const {
    auto it = states.find(current);
    if (it == states.end() || it->second.frames.empty()) return nullptr;
    const auto& frames = it->second.frames;
    size_t i =
        it->second.fps > 0 ? static_cast<size_t>(std::floor(time * it->second.fps)) % frames.size() : 0;
    return &frames[i];
}
