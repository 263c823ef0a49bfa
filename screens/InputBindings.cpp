/*
 * Turns key and pad presses into actions through a table with one row per entry of
 * kBindableActions and one column per BindingSlot, and keeps that table in a Store. A press goes
 * through ActionOf, which tries the stick directions first and then scans the table. Bind changes
 * a slot and keeps each name unique within its device. Read starts from the defaults and lays the
 * stored positions over them, and Write stores the positions back. Both use the same name tables
 * and StoredKey, so the order of those tables is part of the saved format.
 */
#include "screens/InputBindings.h"

#include "platform/Store.h"

#include <algorithm>
#include <iterator>

namespace {
// Bound returns a reference, so its empty result needs an object that outlives the call.
const std::string kEmpty;

// Read binds in this order, so if two slots of an action are stored with the same key, KeyAlt
// keeps it and Key ends up empty.
constexpr BindingSlot kSlots[] = {BindingSlot::Key, BindingSlot::KeyAlt, BindingSlot::Pad};

bool IsPadSlot(BindingSlot slot) { return slot == BindingSlot::Pad; }

// The table of names a slot can hold.
const std::vector<std::string>& NamesFor(BindingSlot slot) {
    return IsPadSlot(slot) ? InputBindings::BindablePadButtons() : InputBindings::BindableKeys();
}

// The stick's directions move the focus whatever the bindings say.
InputAction StickDirection(const std::string& name) {
    if (name == "leftx-") return InputAction::Left;
    if (name == "leftx+") return InputAction::Right;
    if (name == "lefty-") return InputAction::Up;
    if (name == "lefty+") return InputAction::Down;
    return InputAction::None;
}
} // namespace

InputBindings::InputBindings() { ResetToDefaults(); }

void InputBindings::ResetToDefaults() {
    // Rows follow kBindableActions and columns follow BindingSlot. The names go in without Bind's
    // checks, so a new default must be in its slot's table and must not repeat a name of the same
    // device.
    slots_ = {{{"Up", "W", "dpup"},
               {"Down", "S", "dpdown"},
               {"Left", "A", "dpleft"},
               {"Right", "D", "dpright"},
               {"Return", "Space", "a"},
               {"Escape", "Backspace", "b"},
               {"P", "", "start"},
               {"F1", "", "back"}}};
}

size_t InputBindings::Index(InputAction action) {
    // The array's size means "not found": InputAction::None gives 8, and callers compare with the
    // size before they use the result as a row.
    for (size_t i = 0; i < kBindableActions.size(); ++i)
        if (kBindableActions[i] == action) return i;
    return kBindableActions.size();
}

const char* InputBindings::ActionName(InputAction action) {
    // In the order of kBindableActions.
    static constexpr const char* kNames[] = {"Up",       "Down", "Left",  "Right",
                                             "Activate", "Back", "Pause", "Help"};
    // Catches a missing or extra name at compile time, but not two names in the wrong order.
    // StoredKey builds on these names too, so changing one loses the bindings stored under the old
    // name.
    static_assert(std::size(kNames) == kBindableActions.size());
    const size_t i = Index(action);
    return i < kBindableActions.size() ? kNames[i] : "";
}

const std::vector<std::string>& InputBindings::BindableKeys() {
    // Built on the first call and then kept, so references to it stay valid. The position of a
    // name is what gets stored: "Up" is 0, "A" is 15, "F1" is 41 and "Keypad Enter" is 53. New
    // names belong at the end, since one put in earlier would shift the meaning of saved numbers.
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> k{"Up",    "Down",   "Left",      "Right",  "Return",
                                   "Space", "Escape", "Backspace", "Tab",    "Home",
                                   "End",   "Insert", "Delete",    "PageUp", "PageDown"};
        for (char c = 'A'; c <= 'Z'; ++c) k.emplace_back(1, c);
        for (int f = 1; f <= 12; ++f) k.push_back("F" + std::to_string(f));
        // The plain digits and the keypad's 1 to 9 are left out because StationNumberOf claims
        // them; "Keypad 0" can be bound because it picks no station.
        for (const char* s : {"Keypad Enter",
                              "Keypad 0",
                              "Keypad +",
                              "Keypad -",
                              "Keypad .",
                              ",",
                              ".",
                              "/",
                              ";",
                              "'",
                              "[",
                              "]",
                              "-",
                              "=",
                              "`",
                              "\\",
                              "Left Shift",
                              "Right Shift",
                              "Left Ctrl",
                              "Right Ctrl",
                              "Left Alt",
                              "Right Alt"})
            k.emplace_back(s);
        return k;
    }();
    return keys;
}

const std::vector<std::string>& InputBindings::BindablePadButtons() {
    // Positions are stored here as well, so add only at the end. The stick's names such as
    // "leftx-" are absent, which makes Bind refuse them.
    static const std::vector<std::string> buttons{"a",
                                                  "b",
                                                  "x",
                                                  "y",
                                                  "back",
                                                  "start",
                                                  "leftstick",
                                                  "rightstick",
                                                  "leftshoulder",
                                                  "rightshoulder",
                                                  "dpup",
                                                  "dpdown",
                                                  "dpleft",
                                                  "dpright",
                                                  "misc1"};
    return buttons;
}

std::string InputBindings::StoredKey(InputAction action, BindingSlot slot) {
    const std::string name = ActionName(action);
    switch (slot) {
    case BindingSlot::Key:
        return "Keys" + name;
    case BindingSlot::KeyAlt:
        return "Keys" + name + "Alt";
    default:
        return "Pad" + name;
    }
}

// The reference points into the table and shows later changes to the slot, so copy the name if the
// old one is still needed.
const std::string& InputBindings::Bound(InputAction action, BindingSlot slot) const {
    const size_t i = Index(action);
    return i < slots_.size() ? slots_[i][static_cast<size_t>(slot)] : kEmpty;
}

bool InputBindings::Bind(InputAction action, BindingSlot slot, const std::string& name) {
    const size_t i = Index(action);
    if (i >= slots_.size()) return false;
    const auto& table = NamesFor(slot);
    // All refusals come before the first change, so a false result leaves the table as it was. An
    // empty name passes and clears the slot.
    if (!name.empty() && std::find(table.begin(), table.end(), name) == table.end()) return false;
    // Takes the name from every slot of the same device before placing it. With the defaults,
    // binding "W" to Down's Key empties Up's KeyAlt and replaces "Down", which is then bound to
    // nothing.
    if (!name.empty())
        for (auto& row : slots_)
            for (size_t s = 0; s < row.size(); ++s)
                if (IsPadSlot(static_cast<BindingSlot>(s)) == IsPadSlot(slot) && row[s] == name)
                    row[s].clear();
    slots_[i][static_cast<size_t>(slot)] = name;
    return true;
}

InputAction InputBindings::ActionOf(const ButtonPress& press) const {
    // Empty slots hold "", so without this check a nameless key press would match Pause's empty
    // second key in the defaults.
    if (press.name.empty()) return InputAction::None;
    if (press.device == PressDevice::Pad)
        if (InputAction stick = StickDirection(press.name); stick != InputAction::None) return stick;
    // Any device other than the pad is matched against the two key columns. Bind's uniqueness
    // means that at most one slot can match, so the scan order does not matter.
    for (size_t i = 0; i < slots_.size(); ++i)
        for (size_t s = 0; s < slots_[i].size(); ++s)
            if (IsPadSlot(static_cast<BindingSlot>(s)) == (press.device == PressDevice::Pad) &&
                slots_[i][s] == press.name)
                return kBindableActions[i];
    return InputAction::None;
}

int InputBindings::StationNumberOf(const ButtonPress& press) {
    if (press.device != PressDevice::Keyboard) return 0;
    std::string n = press.name;
    // Searching back from position 0 matches only at the start, and 7 is the length of "Keypad "
    // with its space. "Keypad 7" becomes "7" and gives 7, while "F1" is two characters long and
    // gives 0.
    if (n.rfind("Keypad ", 0) == 0) n = n.substr(7);
    if (n.size() == 1 && n[0] >= '1' && n[0] <= '9') return n[0] - '0';
    return 0;
}

void InputBindings::Read(const Store& store) {
    // Slots without a stored value keep their default, unless a stored name bound elsewhere takes
    // it from them. A full set from Write comes back exactly, because every slot is set in its
    // turn.
    ResetToDefaults();
    for (InputAction action : kBindableActions)
        for (BindingSlot slot : kSlots) {
            const std::string key = StoredKey(action, slot);
            if (!store.HasKey(key)) continue;
            const auto& table = NamesFor(slot);
            // -2 is neither the empty mark nor a position, so falling back to it leaves the slot
            // alone, as does a position past the table's end.
            const int at = store.GetInt(key, -2);
            if (at == -1)
                slots_[Index(action)][static_cast<size_t>(slot)].clear();
            else if (at >= 0 && static_cast<size_t>(at) < table.size())
                Bind(action, slot, table[static_cast<size_t>(at)]);
        }
}

void InputBindings::Write(Store& store) const {
    for (InputAction action : kBindableActions)
        for (BindingSlot slot : kSlots) {
            const auto& table = NamesFor(slot);
            const std::string& name = Bound(action, slot);
            const auto at = std::find(table.begin(), table.end(), name);
            // Every slot is written, defaults included, so later changes to the defaults do not
            // reach a player whose bindings were saved. The check for the end keeps a name outside
            // the table from being stored as a position one past the last.
            store.SetInt(StoredKey(action, slot),
                         name.empty() || at == table.end() ? -1 : static_cast<int>(at - table.begin()));
        }
}
