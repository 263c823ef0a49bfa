// Turns its object steadily, for the loading screen's spinner.
#pragma once

#include "platform/Component.h"

class SpinAnimation : public Component {
    SO_COMPONENT(SpinAnimation)
public:
    float m_DegreesPerSecond = 90;

    template <class V>
    void Reflect(V& v) {
        v("m_DegreesPerSecond", m_DegreesPerSecond);
    }
    void Update() override;
};
