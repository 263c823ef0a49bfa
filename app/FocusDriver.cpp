#include "app/FocusDriver.h"

#include "platform/Engine.h"
#include "screens/FocusManager.h"
#include "screens/FocusTargets.h"

#include <cmath>

namespace {
constexpr int kMostPresses = 40; // more than any screen needs to cross it
}

void FocusDriver::Press(const char* key, const char* padButton) {
    const ButtonPress press{device_, device_ == PressDevice::Pad ? padButton : key};
    if (onPress) onPress(press);
    engine_.PressButton(press);
}

void FocusDriver::Activate() { Press("Return", "a"); }

bool FocusDriver::FocusOn(GameObject* target) {
    FocusManager* focus = FocusManager::Instance();
    if (!focus || !target) return false;
    for (int step = 0; step < kMostPresses; ++step) {
        if (focus->RingShown() && focus->Focused() == target) return true;
        FocusTarget from, to;
        if (!focus->RingShown() || !FocusTargetOf(engine_, focus->Focused(), from)) {
            Press("Down", "dpdown"); // the first press only shows the ring
            continue;
        }
        if (!FocusTargetOf(engine_, target, to)) return false;
        const float dx = to.centreX() - from.centreX(), dy = to.centreY() - from.centreY();
        GameObject* before = focus->Focused();
        auto toward = [&](bool horizontal) {
            if (horizontal)
                dx < 0 ? Press("Left", "dpleft") : Press("Right", "dpright");
            else
                dy < 0 ? Press("Up", "dpup") : Press("Down", "dpdown");
        };
        // The longer way first; where nothing lies that way, the other.
        const bool across = std::fabs(dx) >= std::fabs(dy);
        toward(across);
        if (focus->Focused() == before) toward(!across);
        if (focus->Focused() == before) return false;
    }
    return focus->RingShown() && focus->Focused() == target;
}
