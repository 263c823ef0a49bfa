// A press of a key or of a gamepad button, by name: the binding's names of keys ("Up", "Return",
// "Space", "W", "1", "Escape", "F1") and of pad buttons ("a", "b", "start", "dpup"; the left
// stick pushed past half way reads as "leftx-", "leftx+", "lefty-", "lefty+"). The game maps
// names to what they do; the runner gives the same presses by the same names.
#pragma once

#include <string>

enum class PressDevice { Keyboard, Pad };

struct ButtonPress {
    PressDevice device = PressDevice::Keyboard;
    std::string name;
    bool repeat = false; // the key held down, repeating (moving the focus on, never tapping again)
};
