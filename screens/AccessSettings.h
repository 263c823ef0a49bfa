// The comfort switches of the settings' second page: assist mode, text size and reduced motion.
// Each switch is a button whose label names its state ("On"/"Off", "Normal"/"Large") and whose
// face turns green when the setting is on; a press flips the setting and stores it at once.
// The large text size draws every UI text of the scene at kLargeText times its authored size:
// the texts are rescaled whenever the setting and the scene's sizes differ (at the first frame of
// a scene, after a switch), so copies made later from its templates come at the same size.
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
    void Update() override;

    void OnBtnAssistClick(bool isToggle);
    void OnBtnTextSizeClick(bool isToggle);
    void OnBtnReducedMotionClick(bool isToggle);
    // Shows every switch's state as the game-wide values hold it.
    void ShowSwitches();

    static constexpr float kLargeText = 1.3f;

private:
    // Brings every UI text to the size the setting asks for.
    void FollowTextSize();
    float textScale_ = 1; // the scale the scene's texts are drawn at, of their authored size
};
