// The full-screen switch of the settings panel. It shows the display's mode on its button (child 0
// the full-screen look, child 1 the windowed look), switches the mode when pressed, and remembers
// the mode in the stored settings, also when the window's keys (F11, Alt+Enter) switched it.
#pragma once

#include "platform/Component.h"

class DisplayManager : public Component {
    SO_COMPONENT(DisplayManager)
public:
    static DisplayManager* Instance();

    GameObject* m_BtnFullScreen = nullptr;

    SO_FIELDS(m_BtnFullScreen)

    const std::vector<Operation>* Operations() const override;
    void Start() override;
    void Update() override;

    void OnBtnFullScreenClick(bool isToggle);

private:
    // Shows the display's mode; a change since the last look is remembered in the store.
    void Follow(bool remember);
    bool shown_ = false;
};
