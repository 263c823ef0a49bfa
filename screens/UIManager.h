// The screen controller: the screen state, the open level dialog, and the screens.
#pragma once

#include "platform/Component.h"
#include "screens/ScreenState.h"

class UIManager : public Component {
    SO_COMPONENT(UIManager)
public:
    static UIManager* Instance();

    EnumMenus m_SelectedMenu = EnumMenus::Loading;
    EnumDialogueBoxes m_SelectedDialogueBox = EnumDialogueBoxes::NONE;
    GameObject* m_LoadingMenu = nullptr;
    GameObject* m_ImgLoadingBar = nullptr;
    GameObject* m_LoadingAnimationObj = nullptr;
    float m_LoadingTimer = 0;

    template <class V>
    void Reflect(V& v) {
        v("m_SelectedMenu", m_SelectedMenu);
        v("m_SelectedDialogueBox", m_SelectedDialogueBox);
        v("m_LoadingMenu", m_LoadingMenu);
        v("m_ImgLoadingBar", m_ImgLoadingBar);
        v("m_LoadingAnimationObj", m_LoadingAnimationObj);
        v("m_LoadingTimer", m_LoadingTimer);
    }

    void Start() override;
    void Update() override;
    const std::vector<Operation>* Operations() const override;

    void SelectMenu(int enumMenus);
    void ShowResturantsMenu();
};
