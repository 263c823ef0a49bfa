// A picture copy that travels from where food was tapped to the dish it landed on. The dish's
// own picture is placed at the tap; the copy only shows the way and is gone when it arrives.
#pragma once

#include "platform/Math.h"

class GameObject;

namespace food_flight {
// Seconds a copy takes from the tapped sprite to the dish.
constexpr float kSeconds = 0.3f;
// Name of the copies, which live at the root of the scene while they fly.
inline constexpr const char* kName = "FoodInFlight";

// Flies a copy of landed (a picture already on its dish) from the world point from to the
// picture's place, drawn above the kitchen and taking no taps. Returns the copy.
GameObject* Fly(const GameObject* landed, const Vec3& from);
} // namespace food_flight
