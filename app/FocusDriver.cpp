/*
 * Steers the focus with button presses sent to the engine, as input from a device would be. Before
 * each press the targets are listed anew and a breadth-first search finds a shortest way, of which
 * only the first step is pressed, so a screen that changes under way is followed.
 */
#include "app/FocusDriver.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "screens/FocusManager.h"
#include "screens/FocusTargets.h"

#include <deque>
#include <vector>

namespace {
constexpr int kMostPresses = 40; // more than any screen needs to cross it
}

// Presses what the default bindings bind to `action` on the driver's device (its first key).
void FocusDriver::Press(InputAction action) {
    static const InputBindings defaults;
    const BindingSlot slot = device_ == PressDevice::Pad ? BindingSlot::Pad : BindingSlot::Key;
    const ButtonPress press{device_, defaults.Bound(action, slot)};
    // The listener hears of the press before the engine acts on it.
    if (onPress) onPress(press);
    engine_.PressButton(press);
}

void FocusDriver::Activate() { Press(InputAction::Activate); }

namespace {
// The first direction of a shortest path of presses from targets[from] to targets[to] (a slider
// keeps left and right for itself), or false when no path leads there.
bool FirstStep(const std::vector<FocusTarget>& targets, size_t from, size_t to, FocusDirection& first) {
    // Among equally short ways, the direction listed earlier is preferred.
    const FocusDirection directions[] = {FocusDirection::Up, FocusDirection::Down, FocusDirection::Left,
                                         FocusDirection::Right};
    // Holds the index each target was reached from, -1 while unreached; the start points to
    // itself. The array by holds the direction of that last step.
    std::vector<int> came(targets.size(), -1);
    std::vector<FocusDirection> by(targets.size(), FocusDirection::Up);
    std::deque<size_t> queue{from};
    came[from] = static_cast<int>(from);
    while (!queue.empty()) {
        const size_t at = queue.front();
        queue.pop_front();
        if (at == to) break;
        for (FocusDirection d : directions) {
            const bool horizontal = d == FocusDirection::Left || d == FocusDirection::Right;
            if (horizontal && targets[at].object->slider) continue;
            const int next = NearestInDirection(targets, targets[at], d);
            if (next < 0 || came[static_cast<size_t>(next)] >= 0) continue;
            came[static_cast<size_t>(next)] = static_cast<int>(at);
            by[static_cast<size_t>(next)] = d;
            queue.push_back(static_cast<size_t>(next));
        }
    }
    // When to equals from there is no step to give, and the walk below would return the initial
    // Up.
    if (came[to] < 0 || to == from) return false;
    // Walks back to the step that left from: on the way 0, 3, 5 it goes from 5 to 3, whose
    // predecessor is 0, and returns by[3].
    size_t step = to;
    while (static_cast<size_t>(came[step]) != from) step = static_cast<size_t>(came[step]);
    first = by[step];
    return true;
}

InputAction ActionOf(FocusDirection d) {
    for (const auto& [action, direction] : kFocusMoves)
        if (direction == d) return action;
    return InputAction::Right;
}

int IndexOf(const std::vector<FocusTarget>& targets, const GameObject* o) {
    for (size_t i = 0; i < targets.size(); ++i)
        if (targets[i].object == o) return static_cast<int>(i);
    return -1;
}
} // namespace

bool FocusDriver::FocusOn(GameObject* target) {
    FocusManager* focus = FocusManager::Instance();
    if (!focus || !target) return false;
    // The cap ends the loop when presses never bring the focus to the target.
    for (int step = 0; step < kMostPresses; ++step) {
        if (focus->RingShown() && focus->Focused() == target) return true;
        const std::vector<FocusTarget> targets = FocusTargets(engine_);
        // A hidden ring and a focused object missing from the list both give -1, and both lead to
        // a Down press and a new look.
        const int from = focus->RingShown() ? IndexOf(targets, focus->Focused()) : -1;
        const int to = IndexOf(targets, target);
        if (to < 0) return false;
        if (from < 0) {
            Press(InputAction::Down); // the first press only shows the ring
            continue;
        }
        FocusDirection d;
        if (!FirstStep(targets, static_cast<size_t>(from), static_cast<size_t>(to), d)) return false;
        Press(ActionOf(d));
    }
    // The last press allowed may have reached the target after the loop's own test.
    return focus->RingShown() && focus->Focused() == target;
}
