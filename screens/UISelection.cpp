// Restaurant and level selection: the restaurants' lock marks, the level pages and their glide.
#include "screens/UIManager.h"

#include "customers/LevelsManager.h"
#include "kitchen/ResturantManager.h"
#include "platform/Engine.h"
#include "screens/LevelStarsView.h"
#include "screens/ScreenEffects.h"
#include "screens/Visibility.h"

#include <cmath>

using namespace screens;
using namespace vis;

// Drives the way from picking a restaurant to starting a level. The chosen restaurant is kept in
// the ResturantManager, and the level pages, the buttons and the level start all read it from
// there, so a restaurant must be selected before a level can be. The page index and the shift flag
// are shared: the slider setup and the arrows set them, and PageGlide moves the container frame by
// frame until it clears the flag. Lock marks are redrawn from the restaurants' own state, with the
// open mark placed on the last unlocked one in the list.
void UIManager::SetRestaurantsLockStatus() {
    ResturantManager* rm = ResturantManager::Instance();
    if (!rm) return;
    size_t newest = 0;
    for (size_t i = 0; i < rm->m_Resturants.size(); ++i) {
        Restaurant* r = rm->m_Resturants[i];
        GameObject* btn = r ? r->m_ImgRestaurantSelectionMenuBtn : nullptr;
        if (!r) continue;
        bool locked = r->m_Islocked != 0;
        if (btn && btn->sprite) btn->sprite->sortingOrder = locked ? 0 : 2;
        if (btn) Show(btn->child(0), locked);
        if (!locked) newest = i;
    }
    if (!m_OpenImgForRestaurant || rm->m_Resturants.empty()) return;
    GameObject* btn =
        rm->m_Resturants[newest] ? rm->m_Resturants[newest]->m_ImgRestaurantSelectionMenuBtn : nullptr;
    if (btn) {
        m_OpenImgForRestaurant->SetParent(btn);
        m_OpenImgForRestaurant->localPosition = {0, 0, 0};
    }
    // The bob starts only when none is running, so repeated calls do not stack sequences on the
    // same mark. It rises to 1 and returns to 0, the height set above.
    if (!seqOpenImg.IsActive() && !motion::Reduced()) {
        seqOpenImg = Tweens::NewSequence();
        seqOpenImg.Append(Tweens::LocalMoveY(m_OpenImgForRestaurant, 1, 1).SetEase(Ease::OutSine));
        seqOpenImg.Append(Tweens::LocalMoveY(m_OpenImgForRestaurant, 0, 1).SetEase(Ease::InSine));
        seqOpenImg.SetLoops(10);
    }
}

void UIManager::SelectRestaurant(int RestaurantEnumIndex) {
    ResturantManager* rm = ResturantManager::Instance();
    if (!rm) return;
    for (Restaurant* r : rm->m_Resturants) {
        if (!r) continue;
        if (static_cast<int>(r->m_ResturantName) != RestaurantEnumIndex) {
            Hide(r->m_ImgRestaurantLevelPage);
            continue;
        }
        if (r->m_Islocked != 0) return; // a locked restaurant changes nothing
        rm->m_selectedRestaurant = r;
        if (r->m_ImgRestaurantLevelPage) {
            Show(r->m_ImgRestaurantLevelPage);
            // The sway loops without end, so the earlier one must be killed before the handle is
            // overwritten, or nothing could stop it.
            TweenForLevelSelectionRestaurantImg.Kill();
            if (!motion::Reduced())
                TweenForLevelSelectionRestaurantImg =
                    Tweens::Rotate(r->m_ImgRestaurantLevelPage, {0, 0, 3}, 2)
                        .SetEase(Ease::InOutSine)
                        .SetLoops(-1, LoopType::Yoyo);
        }
    }
    SelectMenu(static_cast<int>(EnumMenus::LevelSelection));
}

void UIManager::SetLevelSelectionSlider() {
    Restaurant* r = ResturantManager::Selected();
    float q = (r ? static_cast<float>(r->m_LevelsUnlocked) : 1.0f) / 6.0f;
    // Opens the page holding the newest unlocked level, at six levels a page. The bounds are
    // inclusive: 6 unlocked gives q = 1 and page 0, while 7 gives about 1.17 and page 1.
    m_SelectedLevelPage = q <= 1 ? 0 : q <= 2 ? 1 : q <= 3 ? 2 : q <= 4 ? 3 : q <= 5 ? 4 : 0;
    m_IsLevelSelPageShift = true;
    StartRoutine(this, SetLevelButtonsLockStatus());
}

// Runs as a routine that handles one button per frame, spreading the work over about thirty
// frames. The selected restaurant is read again on each pass because it can change between frames.
Routine UIManager::SetLevelButtonsLockStatus() {
    co_await NextFrame{};
    if (LevelStarsView* stars = LevelStarsView::Instance()) stars->ShowLevelButtons();
    for (int k = 0; k < 30; ++k) {
        if (k > 0) co_await NextFrame{};
        // Six buttons to a page: k = 13 is button 1 on page 2.
        GameObject* page =
            m_LevelsButtonsContainer ? m_LevelsButtonsContainer->child(static_cast<size_t>(k / 6)) : nullptr;
        GameObject* button = page ? page->child(static_cast<size_t>(k % 6)) : nullptr;
        Restaurant* r = ResturantManager::Selected();
        if (!button || !r) continue;
        int unlocked = r->m_LevelsUnlocked;
        Hide(button->child(0));
        if (k < unlocked) {
            // Only the last unlocked level gets this mark. With 5 unlocked, that is k = 4; k = 5
            // is the first to show the lock.
            if (k + 1 == unlocked) Show(button->child(0));
            Hide(button->child(2));
        } else {
            Show(button->child(2));
        }
    }
}

void UIManager::PageGlide() {
    if (!m_IsLevelSelPageShift || !m_LevelsButtonsContainer) return;
    int page = m_SelectedLevelPage < 0 ? 0 : m_SelectedLevelPage > 6 ? 6 : m_SelectedLevelPage;
    float target = m_PagesPosition[static_cast<size_t>(page)];
    // A reference, so assigning x below moves the container itself.
    float& x = m_LevelsButtonsContainer->localPosition.x;
    // The fraction is capped at 1, so a long frame lands on the target instead of overshooting.
    // With f = 0.1 and 100 left to go, one step covers 10 and the next 9.
    float f = Clamp01(Time::deltaTime() * m_LevelSelPageShiftSpeed);
    x = x + (target - x) * f;
    if (std::fabs(target - x) < 1) m_IsLevelSelPageShift = false;
}

void UIManager::LevelPageLeftRight(int LeftRight) {
    Sound(EnumSounds::BUTTON);
    // Pages stay within 0 to 4; a press at either end leaves the index as it is.
    if (LeftRight <= -1 && m_SelectedLevelPage >= 1)
        --m_SelectedLevelPage;
    else if (LeftRight >= 1 && m_SelectedLevelPage <= 3)
        ++m_SelectedLevelPage;
    m_IsLevelSelPageShift = true;
}

void UIManager::SelectLevel(int LevelNo) {
    TweenForLevelSelectionRestaurantImg.Kill();
    Restaurant* r = ResturantManager::Selected();
    if (!r || LevelNo < 0 || LevelNo >= static_cast<int>(r->m_Levels.size())) return;
    // This points into m_Levels, so that list must not be resized while the level is selected. It
    // is set before OnLevelSelection is called, so the new level is already in place there.
    r->m_SelectedLevel = &r->m_Levels[static_cast<size_t>(LevelNo)];
    if (LevelsManager* lm = LevelsManager::Instance()) lm->OnLevelSelection();
    SelectMenu(static_cast<int>(EnumMenus::GamePlay));
    Sound(EnumSounds::BUTTON);
    InvokeLater(
        this, [this] { ShowLevelTargetDlg(); }, 0.3f);
}
