// Plays through the focus as a player with keys or a pad does: presses the directions of a shortest
// way from the focused thing to a wanted one until the focus is on it, and activates it. The
// autoplay bot's taps go this way in the tests of keys and pads, and the keys-only scenario scripts
// are recorded with it (tools/keys_script/).
#pragma once

#include "platform/ButtonPress.h"
#include "screens/InputBindings.h"

#include <functional>

class Engine;
class GameObject;

class FocusDriver {
public:
    FocusDriver(Engine& engine, PressDevice device) : engine_(engine), device_(device) {}

    // Presses along a shortest way to `target` until the focus is on it; false when no way of
    // presses leads there.
    bool FocusOn(GameObject* target);
    void Activate();
    // Called with the name of each press made (the recorder writes them down).
    std::function<void(const ButtonPress&)> onPress;

private:
    void Press(InputAction action);
    Engine& engine_;
    PressDevice device_;
};
