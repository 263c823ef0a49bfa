// What keys and pad buttons do: each action has two keys and a pad button, remappable and kept in
// the stored settings (KeysUp, KeysUpAlt, PadUp, ...) as positions in the tables of bindable
// names below; -1 stores an empty slot. The left stick always moves the focus and the number keys
// always pick a station: they are not remapped.
#pragma once

#include "platform/ButtonPress.h"

#include <array>
#include <string>
#include <vector>

class Store;

enum class InputAction { None, Up, Down, Left, Right, Activate, Back, Pause, Help };

// The remappable actions in the order the controls panel lists them.
constexpr std::array<InputAction, 8> kBindableActions{
    InputAction::Up,       InputAction::Down, InputAction::Left,  InputAction::Right,
    InputAction::Activate, InputAction::Back, InputAction::Pause, InputAction::Help};

// The slots of an action: its key, its second key, its pad button.
enum class BindingSlot { Key, KeyAlt, Pad };

class InputBindings {
public:
    InputBindings(); // the defaults

    // What a press does: a bound action, a station number (1..9) for the number keys, or None.
    InputAction ActionOf(const ButtonPress& press) const;
    static int StationNumberOf(const ButtonPress& press); // 0: not a number key

    // The name in a slot ("" when empty).
    const std::string& Bound(InputAction action, BindingSlot slot) const;
    // Puts a name in a slot; the same name leaves any other slot of its device, so that one press
    // never means two things. False (nothing changed) for a name that cannot be bound there.
    bool Bind(InputAction action, BindingSlot slot, const std::string& name);
    void ResetToDefaults();

    // Reads the stored bindings (absent or unreadable values keep the defaults) and writes them.
    void Read(const Store& store);
    void Write(Store& store) const;

    // The tables of names a slot can hold (their positions are what is stored).
    static const std::vector<std::string>& BindableKeys();
    static const std::vector<std::string>& BindablePadButtons();
    // The stored key of a slot, e.g. "KeysActivate", "KeysActivateAlt", "PadActivate".
    static std::string StoredKey(InputAction action, BindingSlot slot);
    // The action's name for the panels ("Up", "Activate", ...).
    static const char* ActionName(InputAction action);

private:
    static size_t Index(InputAction action);
    std::array<std::array<std::string, 3>, kBindableActions.size()> slots_;
};
