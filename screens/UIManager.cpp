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

// Tells which enum names the integer argument of an operation. An operation that is not in the
// table gives null, so a new one taking an enum needs a row here.
const EnumInfo* UIManager::OperationNames(std::string_view operation) {
    struct Names {
        const char* operation;
        const EnumInfo* names;
    };
    static const Names kNames[] = {
        {"SelectMenu", &EnumInfoFor<EnumMenus>()},
        {"SelectRestaurant", &EnumInfoFor<EnumRestaurantNames>()},
        {"SelectDialogueBoxLevelStart", &EnumInfoFor<EnumDialogueBoxes>()},
        {"SelectDialogueBoxLevelFailed", &EnumInfoFor<EnumDialogueBoxes>()},
        {"OnDialogueBoxLevelFailedCloseReward", &EnumInfoFor<EnumDialogueBoxes>()},
        {"OnDialogueBoxLevelFailedCloseRewardAD", &EnumInfoFor<EnumDialogueBoxes>()},
        {"OnBtnRewardedVideoClick", &EnumInfoFor<EnumRewards>()},
        {"SelectDialogueBoxItemRecieved", &EnumInfoFor<enumRecievedItems>()},
    };
    for (const Names& n : kNames)
        if (operation == n.operation) return n.names;
    return nullptr;
}

namespace screens {
// Both parts are rounded down: 90 gives "01:30" and 59.9 gives "00:59". Minutes do not roll over
// into hours, so 3600 gives "60:00".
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
    // The bar in Update is full after 2 seconds, so it rests full for about a second before the
    // restaurants appear.
    InvokeLater(
        this, [this] { ShowResturantsMenu(); }, 3.0f);
}

void UIManager::Update() {
    if (m_SelectedMenu == EnumMenus::Loading && m_ImgLoadingBar) {
        m_LoadingTimer += Time::deltaTime();
        // Clamped so that the bar stops at its full scale of 1.22: after 1 second t is 0.5 and the
        // scale 0.61, and from 2 seconds on it stays at 1.22.
        float t = Clamp01(m_LoadingTimer / 2);
        m_ImgLoadingBar->localScale.x = 1.22f * t;
    }
    // The level pages glide only outside play; this test follows the menu state alone, so an open
    // dialog does not stop them.
    if (!InPlay()) PageGlide();
}
