// The comfort switches of the settings' second page: assist mode, text size and reduced motion.
// Each switch is a button whose label names its state ("On"/"Off", "Normal"/"Large") and whose
// face turns green when the setting is on; a press flips the setting and stores it at once.
#pragma once

#include "platform/Component.h"

class AccessSettings : public Component {
    SO_COMPONENT(AccessSettings)
public:
    static AccessSettings* Instance();

    GameObject* m_BtnAssist = nullptr;
    GameObject* m_BtnTextSize = nullptr;
    GameObject* m_BtnReducedMotion = nullptr;

    SO_FIELDS(m_BtnAssist, m_BtnTextSize, m_BtnReducedMotion)

    const std::vector<Operation>* Operations() const override;
    void Start() override;

    void OnBtnAssistClick(bool isToggle);
    void OnBtnTextSizeClick(bool isToggle);
    void OnBtnReducedMotionClick(bool isToggle);
    // Shows every switch's state as the game-wide values hold it.
    void ShowSwitches();
};
