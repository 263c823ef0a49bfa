#include "screens/UIManager.h"

#include "platform/Engine.h"
#include "platform/Manager.h"

UIManager* UIManager::Instance() { return FindManager<UIManager>(); }

const std::vector<Operation>* UIManager::Operations() const {
    static const std::vector<Operation> ops{
        MakeOperation("SelectMenu", &UIManager::SelectMenu, &EnumInfoFor<EnumMenus>()),
        MakeOperation("ShowResturantsMenu", &UIManager::ShowResturantsMenu),
    };
    return &ops;
}

void UIManager::Start() {
    SelectMenu(static_cast<int>(EnumMenus::Loading));
    InvokeLater(this, [this] { ShowResturantsMenu(); }, 3.0f);
}

void UIManager::Update() {
    if (m_SelectedMenu == EnumMenus::Loading && m_ImgLoadingBar) {
        m_LoadingTimer += Time::deltaTime();
        float t = Clamp01(m_LoadingTimer / 2);
        m_ImgLoadingBar->localScale.x = 1.22f * t;
    }
}

void UIManager::SelectMenu(int enumMenus) {
    m_SelectedMenu = static_cast<EnumMenus>(enumMenus);
    for (GameObject* o : {m_LoadingMenu, m_LoadingAnimationObj})
        if (o) o->SetActive(false);
    if (m_SelectedMenu == EnumMenus::Loading) {
        if (m_LoadingMenu) m_LoadingMenu->SetActive(true);
        if (m_LoadingAnimationObj) m_LoadingAnimationObj->SetActive(true);
    }
}

void UIManager::ShowResturantsMenu() { SelectMenu(static_cast<int>(EnumMenus::ResturantSelection)); }
