/*
 * Turns SDL controller events into named button presses for the engine and drives rumble. Handle
 * is the entry point: device events open or close entries in the list of pads, while buttons and
 * left-stick moves end in Engine::PressButton. Presses also record the pad's instance id, which
 * Rumble looks up later to choose what to shake.
 */
#include "platform/sdl/SdlPads.h"

#include "platform/Engine.h"

#include <algorithm>
#include <string>

namespace {
// Past this the stick presses its direction; back under the lower mark it may press again.
constexpr Sint16 kStickPress = 16384, kStickRelease = 9830;

// The stick's direction on one axis after a move: a press when it crosses out, none when it
// comes back in.
int StickDirection(int held, Sint16 value) {
    // Two thresholds stop a stick resting near the edge from pressing repeatedly: 17000 gives 1,
    // falling back to 12000 keeps the held 1, and 9000 gives 0.
    if (value >= kStickPress) return 1;
    if (value <= -kStickPress) return -1;
    if (value > -kStickRelease && value < kStickRelease) return 0;
    return held;
}
} // namespace

SdlPads::~SdlPads() {
    // Controllers are closed while their subsystem is still running.
    for (Pad& p : pads_) SDL_GameControllerClose(p.controller);
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool SdlPads::Start() {
    if (started_) return true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return false;
    started_ = true;
    // Pads already plugged in come as device-added events too.
    return true;
}

SdlPads::Pad* SdlPads::Find(SDL_JoystickID id) {
    for (Pad& p : pads_)
        if (p.id == id) return &p;
    return nullptr;
}

void SdlPads::Open(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
    if (!c) return;
    // Added events carry a device index, but later events carry the instance id, so the id is what
    // gets stored.
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
    // SDL counts opens of the same device, so closing here drops only the extra reference and the
    // listed pad stays usable.
    if (Find(id)) {
        SDL_GameControllerClose(c);
        return;
    }
    pads_.push_back({c, id});
}

void SdlPads::Close(SDL_JoystickID id) {
    for (auto it = pads_.begin(); it != pads_.end(); ++it)
        if (it->id == id) {
            SDL_GameControllerClose(it->controller);
            pads_.erase(it);
            return;
        }
}

bool SdlPads::Handle(const SDL_Event& e, Engine& engine) {
    switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
        Open(e.cdevice.which);
        return true;
    case SDL_CONTROLLERDEVICEREMOVED:
        Close(e.cdevice.which);
        return true;
    case SDL_CONTROLLERBUTTONDOWN: {
        last_ = e.cbutton.which;
        const char* name =
            SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(e.cbutton.button));
        if (name) engine.PressButton({PressDevice::Pad, name});
        return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
        Pad* pad = Find(e.caxis.which);
        const bool x = e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX,
                   y = e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY;
        if (!pad || !(x || y)) return true;
        int& held = x ? pad->stickX : pad->stickY;
        const int now = StickDirection(held, e.caxis.value);
        // A return to 0 presses nothing and only re-arms the direction; a jump from -1 straight to
        // 1 does press.
        if (now != held && now != 0) {
            last_ = pad->id;
            engine.PressButton(
                {PressDevice::Pad, std::string(x ? "leftx" : "lefty") + (now < 0 ? "-" : "+")});
        }
        held = now;
        return true;
    }
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERDEVICEREMAPPED:
        return true;
    default:
        return false;
    }
}

void SdlPads::Rumble(float strength, float seconds) {
    Pad* pad = Find(last_);
    // Covers no press yet (-1) and a last-used pad that was unplugged.
    if (!pad && !pads_.empty()) pad = &pads_.front();
    if (!pad) return;
    // Clamping first keeps the product within 16 bits: 0.5 becomes 32767, and 2.0 becomes 65535.
    const auto level = static_cast<Uint16>(std::clamp(strength, 0.0f, 1.0f) * 65535.0f);
    SDL_GameControllerRumble(pad->controller, level, level,
                             static_cast<Uint32>(std::max(seconds, 0.0f) * 1000));
}
