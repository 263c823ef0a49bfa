// The screen controller's registration, start-up and frame tick; the menus, the selection, the
// level dialogs and the upgrades screen each have their own file.
#include "screens/UIManager.h"

#include "ads/MyAdsManager.h"
#include "kitchen/ResturantManager.h"
#include "platform/Engine.h"
#include "platform/Manager.h"
#include "screens/ScreenEffects.h"

#include <cmath>
#include <cstdio>

UIManager* UIManager::Instance() { return FindManager<UIManager>(); }

const std::vector<Operation>* UIManager::Operations() const {
    static const EnumInfo* menus = &EnumInfoFor<EnumMenus>();
    static const EnumInfo* boxes = &EnumInfoFor<EnumDialogueBoxes>();
    static const EnumInfo* restaurants = &EnumInfoFor<EnumRestaurantNames>();
    static const EnumInfo* rewards = &EnumInfoFor<EnumRewards>();
    static const EnumInfo* items = &EnumInfoFor<enumRecievedItems>();
    static const std::vector<Operation> ops{
        MakeOperation("SelectMenu", &UIManager::SelectMenu, menus),
        MakeOperation("ShowResturantsMenu", &UIManager::ShowResturantsMenu),
        MakeOperation("OnBtnPause", &UIManager::OnBtnPause),
        MakeOperation("OnBtnBackClick", &UIManager::OnBtnBackClick),
        MakeOperation("BtnHomeClick", &UIManager::BtnHomeClick),
        MakeOperation("OnBtnRetry", &UIManager::OnBtnRetry),
        MakeOperation("LevelCompleteNextBtn", &UIManager::LevelCompleteNextBtn),
        MakeOperation("QuitApplication", &UIManager::QuitApplication),
        MakeOperation("OnBtnMoreGames", &UIManager::OnBtnMoreGames),
        MakeOperation("OnBtnPrivacyPolicyClick", &UIManager::OnBtnPrivacyPolicyClick),
        MakeOperation("OnBtnRateUs", &UIManager::OnBtnRateUs),
        MakeOperation("SetGamePlayInfo", &UIManager::SetGamePlayInfo),
        MakeOperation("SetDiamonds", &UIManager::SetDiamonds),
        MakeOperation("SetRestaurantsLockStatus", &UIManager::SetRestaurantsLockStatus),
        MakeOperation("SelectRestaurant", &UIManager::SelectRestaurant, restaurants),
        MakeOperation("SetLevelSelectionSlider", &UIManager::SetLevelSelectionSlider),
        MakeOperation("LevelPageLeftRight", &UIManager::LevelPageLeftRight),
        MakeOperation("SelectLevel", &UIManager::SelectLevel),
        MakeOperation("ShowLevelTargetDlg", &UIManager::ShowLevelTargetDlg),
        MakeOperation("SelectDialogueBoxLevelStart", &UIManager::SelectDialogueBoxLevelStart, boxes),
        MakeOperation("SelectDialogueBoxLevelFailed", &UIManager::SelectDialogueBoxLevelFailed, boxes),
        MakeOperation("OnDialogueBoxLevelFailedCloseReward", &UIManager::OnDialogueBoxLevelFailedCloseReward,
                      boxes),
        MakeOperation("OnBtnRewardedVideoClick", &UIManager::OnBtnRewardedVideoClick, rewards),
        MakeOperation("OnDialogueBoxLevelFailedCloseRewardAD",
                      &UIManager::OnDialogueBoxLevelFailedCloseRewardAD, boxes),
        MakeOperation("SelectDialogueBoxItemRecieved", &UIManager::SelectDialogueBoxItemRecieved, items),
        MakeOperation("CloseDialogueItemRecived", &UIManager::CloseDialogueItemRecived),
        MakeOperation("CloseLevelFailedDialog", &UIManager::CloseLevelFailedDialog),
        MakeOperation("SetUpgradeRestaurantDataInMenu", &UIManager::SetUpgradeRestaurantDataInMenu),
        MakeOperation("OnUpgradeClick", &UIManager::OnUpgradeClick),
    };
    return &ops;
}

namespace screens {
std::string MinutesSeconds(float t) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d", static_cast<int>(std::floor(t / 60)),
                  static_cast<int>(std::floor(std::fmod(t, 60.0f))));
    return buf;
}
} // namespace screens

// ---- Start-up and the frame tick -------------------------------------------------------------

void UIManager::Start() {
    SelectMenu(static_cast<int>(EnumMenus::Loading));
    InvokeLater(
        this, [this] { ShowResturantsMenu(); }, 3.0f);
}

void UIManager::Update() {
    if (m_SelectedMenu == EnumMenus::Loading && m_ImgLoadingBar) {
        m_LoadingTimer += Time::deltaTime();
        float t = Clamp01(m_LoadingTimer / 2);
        m_ImgLoadingBar->localScale.x = 1.22f * t;
    }
    if (!InPlay()) PageGlide();
}
