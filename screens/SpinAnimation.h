// Turns its object steadily, for the loading screen's spinner.
#pragma once

#include "platform/Component.h"

class SpinAnimation : public Component {
    SO_COMPONENT(SpinAnimation)
public:
    float m_DegreesPerSecond = 90;

    SO_FIELDS(m_DegreesPerSecond)
    void Update() override;
};
