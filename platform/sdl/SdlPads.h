// Gamepads through SDL's game controller API: pads plugged in or out while the game runs are
// opened and closed, SDL's own mapping database names their buttons, and a press becomes a
// ButtonPress by the button's name ("a", "start", "dpup"); the left stick pushed past half way
// presses "leftx-", "leftx+", "lefty-" or "lefty+" once until it comes back. Rumble shakes the pad
// used last.
#pragma once

#include <SDL.h>

#include <vector>

class Engine;

class SdlPads {
public:
    ~SdlPads();
    // Starts the game controller subsystem; false (pads are then ignored) when it cannot start.
    bool Start();
    // Handles a pad event; false when the event is not a pad's.
    bool Handle(const SDL_Event& e, Engine& engine);
    void Rumble(float strength, float seconds);
    size_t open() const { return pads_.size(); }

private:
    struct Pad {
        SDL_GameController* controller;
        SDL_JoystickID id;
        int stickX = 0, stickY = 0; // the stick's last pressed direction on each axis (-1, 0, 1)
    };
    void Open(int deviceIndex);
    void Close(SDL_JoystickID id);
    Pad* Find(SDL_JoystickID id);
    std::vector<Pad> pads_;
    SDL_JoystickID last_ = -1;
    bool started_ = false;
};
