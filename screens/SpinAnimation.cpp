/*
 * Advances the z rotation by speed times frame time, so the turning rate does not depend on the
 * frame rate, and wraps it within one turn.
 */
#include "screens/SpinAnimation.h"

#include "platform/Engine.h"

#include <cmath>

void SpinAnimation::Update() {
    float& z = gameObject()->localRotation.z;
    z = std::fmod(z + m_DegreesPerSecond * Time::deltaTime(), 360.0f);
}
