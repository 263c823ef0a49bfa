#include "screens/UIManager.h"

#include "ads/MyAdsManager.h"
#include "audio/SoundsManager.h"
#include "customers/LevelsManager.h"
#include "kitchen/ResturantManager.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/Manager.h"
#include "save/GlobalInfo.h"
#include "save/PlayerPrefsManager.h"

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
        MakeOperation("SetUpgradeRestaurantDataInMenu", &UIManager::SetUpgradeRestaurantDataInMenu),
        MakeOperation("OnUpgradeClick", &UIManager::OnUpgradeClick),
    };
    return &ops;
}

namespace {
void Show(GameObject* o, bool on = true) {
    if (o) o->SetActive(on);
}
void Hide(GameObject* o) { Show(o, false); }
void SetText(GameObject* o, const std::string& text) {
    if (o && o->text) o->text->text = text;
}
GameObject* FirstChild(GameObject* o) { return o ? o->child(0) : nullptr; }

Restaurant* Selected() {
    ResturantManager* rm = ResturantManager::Instance();
    return rm ? rm->m_selectedRestaurant : nullptr;
}

void Sound(EnumSounds kind) {
    if (SoundsManager* s = SoundsManager::Instance()) s->PlaySound(kind, s->m_SoundSourceGamplayClick);
}
void LevelSound(EnumSounds kind) {
    if (SoundsManager* s = SoundsManager::Instance()) s->PlaySound(kind, s->m_SoundSourceLevelSounds);
}
void Music(EnumMusic kind) {
    if (SoundsManager* s = SoundsManager::Instance()) s->PlayMusic(kind);
}
void SaveValue(enumPlayerPrefsData what) {
    if (PlayerPrefsManager* p = PlayerPrefsManager::Instance()) p->SetPlayerPrefsData(what);
}

// A pop-in: a from-tween of the local scale from nothing back to the scale it has.
void PopIn(GameObject* o, float d) {
    if (o) Tweens::Scale(o, {0, 0, 0}, d).From().SetEase(Ease::OutFlash);
}
// A fly-in: a from-tween of the world position (or one axis) back to where it is.
void FlyInX(GameObject* o, float x, float d) {
    if (o) Tweens::MoveX(o, x, d).From().SetEase(Ease::OutFlash);
}
void FlyInY(GameObject* o, float y, float d) {
    if (o) Tweens::MoveY(o, y, d).From().SetEase(Ease::OutFlash);
}
void FlyIn(GameObject* o, const Vec3& p, float d) {
    if (o) Tweens::Move(o, p, d).From().SetEase(Ease::OutFlash);
}

// "{0:00}:{1:00}" of whole minutes and seconds.
std::string MinutesSeconds(float t) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d", static_cast<int>(std::floor(t / 60)),
                  static_cast<int>(std::floor(std::fmod(t, 60.0f))));
    return buf;
}
} // namespace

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
    if (m_SelectedMenu != EnumMenus::GamePlay) PageGlide();
}

// ---- The menu state machine ------------------------------------------------------------------

void UIManager::SelectMenu(int enumMenus) {
    m_SelectedMenu = static_cast<EnumMenus>(enumMenus);
    for (GameObject* o :
         {m_LoadingMenu, m_ResturantSelectionMenu, m_LoadingAnimationObj, m_LevelSelectionMenu,
          m_SettingsMenu, m_GamePlayMenu, m_PausedMenu, m_LevelCompleteMenu, m_LevelFailMenu, m_UpgradesMenu,
          m_DailyRewardMenu, m_QuitMenu, m_TipsMenu})
        Hide(o);

    switch (static_cast<EnumMenus>(enumMenus)) {
    case EnumMenus::Loading:
        Show(m_LoadingMenu);
        Hide(m_ResturantSelectionMenuSprites);
        Show(m_LoadingAnimationObj);
        break;
    case EnumMenus::ResturantSelection:
        Music(EnumMusic::MENU);
        if (m_ResturantSelectionMenuSprites)
            Tweens::Scale(m_ResturantSelectionMenuSprites, {2, 2, 2}, 0.25f).From().SetEase(Ease::OutFlash);
        SetRestaurantsLockStatus();
        SetText(m_TxtDiamondsMainMenu, std::to_string(GlobalInfo::g_Diamonds));
        Show(m_ResturantSelectionMenu);
        Show(m_ResturantSelectionMenuSprites);
        if (GlobalInfo::g_SelectedRestuarentID != EnumRestaurantNames::NONE) {
            SelectRestaurant(static_cast<int>(GlobalInfo::g_SelectedRestuarentID));
            if (GlobalInfo::g_NewKitchenUnlocked != -1) {
                GlobalInfo::g_NewKitchenUnlocked = -1;
                SaveValue(enumPlayerPrefsData::NewKitchenUnlocked);
                SelectDialogueBoxItemRecieved(static_cast<int>(enumRecievedItems::Restaurant), "");
            }
            GlobalInfo::g_SelectedRestuarentID = EnumRestaurantNames::NONE;
        }
        break;
    case EnumMenus::LevelSelection: {
        SetLevelSelectionSlider();
        Show(m_LevelSelectionMenu);
        if (Restaurant* r = Selected()) r->SettingKitchenUpgradesFromPlayerPrefsValues();
        if (GameObject* strip = m_LevelsButtonsContainer ? m_LevelsButtonsContainer->parent() : nullptr) {
            PopIn(strip, 0.6f);
            FlyInY(strip, -1500, 0.4f);
        }
        if (m_BtnUpgradeLevelSelection) {
            Sequence pulse = Tweens::NewSequence();
            pulse.Append(
                Tweens::Scale(m_BtnUpgradeLevelSelection, {1.2f, 1.2f, 1.2f}, 0.4f).SetEase(Ease::Flash));
            pulse.Append(Tweens::Scale(m_BtnUpgradeLevelSelection, {1, 1, 1}, 0.7f).SetEase(Ease::Flash));
            pulse.SetLoops(5);
        }
        break;
    }
    case EnumMenus::Settings:
        Sound(EnumSounds::BUTTON);
        PopIn(FirstChild(m_SettingsMenu), 0.35f);
        FlyInX(FirstChild(m_SettingsMenu), 2100, 0.3f);
        Show(m_SettingsMenu);
        break;
    case EnumMenus::GamePlay:
        Music(EnumMusic::GAMEPLAY);
        LevelSound(EnumSounds::LEVEL_START);
        Hide(m_ResturantSelectionMenuSprites);
        Show(m_GamePlayMenu);
        SetGamePlayInfo();
        if (Restaurant* r = Selected()) Show(r->gameObject());
        break;
    case EnumMenus::Paused:
        StartRoutine(this, PauseGame());
        break;
    case EnumMenus::LevelComplete:
        Music(EnumMusic::NONE);
        LevelSound(EnumSounds::LEVEL_COMPLETE);
        Show(m_LevelCompleteMenu);
        LevelCompleteBookkeeping();
        break;
    case EnumMenus::LevelFail:
        StartRoutine(this, LevelFailed());
        break;
    case EnumMenus::Upgrades:
        Sound(EnumSounds::BUTTON);
        PopIn(FirstChild(m_UpgradesMenu), 0.4f);
        Show(m_UpgradesMenu);
        SetUpgradeRestaurantDataInMenu();
        break;
    case EnumMenus::DailyReward:
        Sound(EnumSounds::BUTTON);
        Show(m_DailyRewardMenu);
        break;
    case EnumMenus::Quit:
        Sound(EnumSounds::BUTTON);
        PopIn(FirstChild(m_QuitMenu), 0.5f);
        FlyInX(FirstChild(m_QuitMenu), -3100, 0.4f);
        Show(m_QuitMenu);
        break;
    case EnumMenus::Tips:
        Sound(EnumSounds::BUTTON);
        Show(m_TipsMenu);
        PopIn(FirstChild(m_TipsMenu), 0.5f);
        FlyInX(FirstChild(m_TipsMenu), 3100, 0.4f);
        break;
    case EnumMenus::DialogueOpen:
    case EnumMenus::Tutorial:
        break;
    }
}

void UIManager::ShowResturantsMenu() { SelectMenu(static_cast<int>(EnumMenus::ResturantSelection)); }

void UIManager::LevelCompleteBookkeeping() {
    Restaurant* r = Selected();
    LevelsManager* lm = LevelsManager::Instance();
    int earned = lm ? lm->m_DiamondsEarned : 0;
    GlobalInfo::g_Diamonds += earned;
    SaveValue(enumPlayerPrefsData::Diamonds);
    if (r && r->m_SelectedLevel) {
        int levelNo = r->m_SelectedLevel->m_LevelNo;
        if (levelNo == r->m_LevelsUnlocked && r->m_LevelsUnlocked < GlobalInfo::g_TotalLevels) {
            r->m_LevelsUnlocked += 1;
            SaveValue(enumPlayerPrefsData::TotalLevelsUnlocked);
        } else if (levelNo == r->m_LevelsUnlocked && r->m_LevelsUnlocked == GlobalInfo::g_TotalLevels) {
            if (ResturantManager* rm = ResturantManager::Instance()) rm->UnlockNextRestaurant();
        }
    }
    SetText(m_TxtDiamondEarnedLevelComplete, std::to_string(earned));
}

Routine UIManager::PauseGame() {
    co_await NextFrame{};
    PopIn(FirstChild(m_PausedMenu), 0.35f);
    FlyIn(FirstChild(m_PausedMenu), {2100, 2000, 0}, 0.3f);
    Show(m_PausedMenu);
    m_SelectedMenu = EnumMenus::Paused;
}

Routine UIManager::LevelFailed() {
    co_await NextFrame{};
    Music(EnumMusic::NONE);
    LevelSound(EnumSounds::LEVEL_FAIL);
    PopIn(FirstChild(m_LevelFailMenu), 0.35f);
    FlyIn(FirstChild(m_LevelFailMenu), {0, -2000, 0}, 0.3f);
    Show(m_LevelFailMenu);
    if (LevelsManager* lm = LevelsManager::Instance()) lm->ResetLevelData();
    m_SelectedMenu = EnumMenus::LevelFail;
}

Routine UIManager::LevelCompleteNext() {
    co_await NextFrame{};
    Restaurant* r = Selected();
    ResturantManager* rm = ResturantManager::Instance();
    if (GlobalInfo::g_NewKitchenUnlocked == -1) {
        if (r && r->m_LevelsUnlocked <= GlobalInfo::g_TotalLevels)
            GlobalInfo::g_SelectedRestuarentID = r->m_ResturantName;
    } else if (rm && GlobalInfo::g_NewKitchenUnlocked >= 0 &&
               GlobalInfo::g_NewKitchenUnlocked < static_cast<int>(rm->m_Resturants.size())) {
        GlobalInfo::g_SelectedRestuarentID =
            rm->m_Resturants[GlobalInfo::g_NewKitchenUnlocked]->m_ResturantName;
    }
    Application::ReloadScene();
}

void UIManager::OnBtnPause() {
    Sound(EnumSounds::BUTTON);
    if (m_SelectedMenu != EnumMenus::Tutorial) SelectMenu(static_cast<int>(EnumMenus::Paused));
}

void UIManager::OnBtnBackClick() {
    Sound(EnumSounds::BUTTON);
    switch (m_SelectedMenu) {
    case EnumMenus::ResturantSelection:
        SelectMenu(static_cast<int>(EnumMenus::Quit));
        break;
    case EnumMenus::LevelSelection:
    case EnumMenus::Settings:
    case EnumMenus::DailyReward:
    case EnumMenus::Quit:
    case EnumMenus::Tips:
        SelectMenu(static_cast<int>(EnumMenus::ResturantSelection));
        break;
    case EnumMenus::Upgrades:
        SelectMenu(static_cast<int>(EnumMenus::LevelSelection));
        break;
    case EnumMenus::GamePlay:
        SelectMenu(static_cast<int>(EnumMenus::Paused));
        break;
    case EnumMenus::Paused:
        SelectMenu(static_cast<int>(EnumMenus::GamePlay));
        break;
    default:
        break;
    }
}

void UIManager::BtnHomeClick() {
    Sound(EnumSounds::BUTTON);
    Application::ReloadScene();
}

void UIManager::OnBtnRetry() {
    if (Restaurant* r = Selected()) GlobalInfo::g_SelectedRestuarentID = r->m_ResturantName;
    Application::ReloadScene();
}

void UIManager::LevelCompleteNextBtn() { StartRoutine(this, LevelCompleteNext()); }

void UIManager::QuitApplication() { Application::Quit(); }

void UIManager::OnBtnMoreGames() {
    if (!m_UrlMoreGames.empty()) Application::OpenURL(m_UrlMoreGames);
}
void UIManager::OnBtnPrivacyPolicyClick() {
    if (!m_UrlPrivacyPolicy.empty()) Application::OpenURL(m_UrlPrivacyPolicy);
}
void UIManager::OnBtnRateUs() {
    if (!m_UrlRateUs.empty()) Application::OpenURL(m_UrlRateUs);
}

void UIManager::SetGamePlayInfo() {
    Restaurant* r = Selected();
    Level* level = r ? r->m_SelectedLevel : nullptr;
    LevelsManager* lm = LevelsManager::Instance();
    if (!level) return;
    if (level->m_LevelTask == enumLevelTask::CompleteInTime && m_TxtTimerGamePlay &&
        m_TxtTimerGamePlay->parent())
        m_TxtTimerGamePlay->parent()->SetActive(true);
    int served = lm ? lm->m_CustomersServed : 0;
    SetText(m_TxtCustomersInfoGamePlay, std::to_string(level->m_CustomersToServed - served));
    SetText(m_TxtDiamondsEarnedGameplay, std::to_string(lm ? lm->m_DiamondsEarned : 0));
}

void UIManager::SetDiamonds(int DiamondsToAdd) {
    GlobalInfo::g_Diamonds += DiamondsToAdd;
    SaveValue(enumPlayerPrefsData::Diamonds);
}

// ---- Restaurant and level selection ----------------------------------------------------------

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
    if (!seqOpenImg.IsActive()) {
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
            TweenForLevelSelectionRestaurantImg.Kill();
            TweenForLevelSelectionRestaurantImg = Tweens::Rotate(r->m_ImgRestaurantLevelPage, {0, 0, 3}, 2)
                                                      .SetEase(Ease::InOutSine)
                                                      .SetLoops(-1, LoopType::Yoyo);
        }
    }
    SelectMenu(static_cast<int>(EnumMenus::LevelSelection));
}

void UIManager::SetLevelSelectionSlider() {
    Restaurant* r = Selected();
    float q = (r ? static_cast<float>(r->m_LevelsUnlocked) : 1.0f) / 6.0f;
    m_SelectedLevelPage = q <= 1 ? 0 : q <= 2 ? 1 : q <= 3 ? 2 : q <= 4 ? 3 : q <= 5 ? 4 : 0;
    m_IsLevelSelPageShift = true;
    StartRoutine(this, SetLevelButtonsLockStatus());
}

Routine UIManager::SetLevelButtonsLockStatus() {
    co_await NextFrame{};
    for (int k = 0; k < 30; ++k) {
        if (k > 0) co_await NextFrame{};
        GameObject* page =
            m_LevelsButtonsContainer ? m_LevelsButtonsContainer->child(static_cast<size_t>(k / 6)) : nullptr;
        GameObject* button = page ? page->child(static_cast<size_t>(k % 6)) : nullptr;
        Restaurant* r = Selected();
        if (!button || !r) continue;
        int unlocked = r->m_LevelsUnlocked;
        Hide(button->child(0));
        if (k < unlocked) {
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
    float& x = m_LevelsButtonsContainer->localPosition.x;
    float f = Clamp01(Time::deltaTime() * m_LevelSelPageShiftSpeed);
    x = x + (target - x) * f;
    if (std::fabs(target - x) < 1) m_IsLevelSelPageShift = false;
}

void UIManager::LevelPageLeftRight(int LeftRight) {
    Sound(EnumSounds::BUTTON);
    if (LeftRight <= -1 && m_SelectedLevelPage >= 1)
        --m_SelectedLevelPage;
    else if (LeftRight >= 1 && m_SelectedLevelPage <= 3)
        ++m_SelectedLevelPage;
    m_IsLevelSelPageShift = true;
}

void UIManager::SelectLevel(int LevelNo) {
    TweenForLevelSelectionRestaurantImg.Kill();
    Restaurant* r = Selected();
    if (!r || LevelNo < 0 || LevelNo >= static_cast<int>(r->m_Levels.size())) return;
    r->m_SelectedLevel = &r->m_Levels[static_cast<size_t>(LevelNo)];
    if (LevelsManager* lm = LevelsManager::Instance()) lm->OnLevelSelection();
    SelectMenu(static_cast<int>(EnumMenus::GamePlay));
    Sound(EnumSounds::BUTTON);
    InvokeLater(
        this, [this] { ShowLevelTargetDlg(); }, 0.3f);
}

// ---- Level dialogs ---------------------------------------------------------------------------

void UIManager::ShowLevelTargetDlg() {
    SelectDialogueBoxLevelStart(static_cast<int>(EnumDialogueBoxes::LevelTarget));
}

void UIManager::SelectDialogueBoxLevelStart(int EnumDlgBox) {
    m_SelectedMenu = EnumMenus::DialogueOpen;
    m_SelectedDialogueBox = static_cast<EnumDialogueBoxes>(EnumDlgBox);
    Show(m_PnlDialoguesBoxesLevelStart);
    Hide(m_DlgLevelTarget);
    Restaurant* r = Selected();
    Level* level = r ? r->m_SelectedLevel : nullptr;
    if (EnumDlgBox == static_cast<int>(EnumDialogueBoxes::LevelTarget)) {
        Hide(m_DontMissCustomerLevelStartTarget);
        Hide(m_TimeLimitLevelStartTarget);
        if (level) {
            SetText(m_TxtLevelNoLevelStartTarget, "LEVEL " + std::to_string(level->m_LevelNo));
            SetText(FirstChild(m_TxtCustomerToServeLevelStartTarget),
                    "x " + std::to_string(level->m_CustomersToServed));
            if (level->m_LevelTask == enumLevelTask::CompleteInTime) {
                Show(m_TimeLimitLevelStartTarget);
                SetText(FirstChild(m_TimeLimitLevelStartTarget),
                        MinutesSeconds(level->m_TimeToCompleteLevel));
            } else if (level->m_LevelTask == enumLevelTask::DontMissCustomer) {
                Show(m_DontMissCustomerLevelStartTarget);
            }
        }
        Show(m_DlgLevelTarget);
        PopIn(m_DlgLevelTarget, 0.35f);
        FlyInY(m_DlgLevelTarget, -2100, 0.3f);
    } else if (EnumDlgBox == static_cast<int>(EnumDialogueBoxes::NONE)) {
        Hide(m_PnlDialoguesBoxesLevelStart);
        SelectMenu(static_cast<int>(EnumMenus::GamePlay));
    }
}

void UIManager::SelectDialogueBoxLevelFailed(int DlgBox) {
    m_SelectedMenu = EnumMenus::DialogueOpen;
    m_SelectedDialogueBox = static_cast<EnumDialogueBoxes>(DlgBox);
    SetText(m_TxtBalanceLevelFailedDlg, std::to_string(GlobalInfo::g_Diamonds));
    Show(m_PnlDialoguesBoxesLevelFailed);
    Hide(m_DlgOutOfCustomer);
    Hide(m_DlgOutOfTime);
    Hide(m_DlgCustomerMissed);
    switch (static_cast<EnumDialogueBoxes>(DlgBox)) {
    case EnumDialogueBoxes::OutOfCustomer:
        Show(m_DlgOutOfCustomer);
        break;
    case EnumDialogueBoxes::OutOfTime:
        Show(m_DlgOutOfTime);
        break;
    case EnumDialogueBoxes::CustomerMissed:
        Show(m_DlgCustomerMissed);
        break;
    case EnumDialogueBoxes::NONE:
        Hide(m_PnlDialoguesBoxesLevelFailed);
        break;
    default:
        break;
    }
}

namespace {
void HideLevelFailed(UIManager& ui) {
    ui.m_SelectedDialogueBox = EnumDialogueBoxes::NONE;
    Hide(ui.m_DlgOutOfCustomer);
    Hide(ui.m_DlgOutOfTime);
    Hide(ui.m_DlgCustomerMissed);
    Hide(ui.m_PnlDialoguesBoxesLevelFailed);
    Hide(ui.m_ImgInsufficientBalance);
}

void Grant(UIManager& ui, EnumDialogueBoxes box) {
    LevelsManager* lm = LevelsManager::Instance();
    switch (box) {
    case EnumDialogueBoxes::OutOfCustomer:
        if (lm) lm->AddMoreCustomersToLevel(3);
        break;
    case EnumDialogueBoxes::OutOfTime:
        if (lm) lm->AddMoreTimeToLevel(30);
        break;
    case EnumDialogueBoxes::CustomerMissed:
        ui.SelectMenu(static_cast<int>(EnumMenus::GamePlay));
        break;
    default:
        break;
    }
}
} // namespace

void UIManager::OnDialogueBoxLevelFailedCloseReward(int DlgBox) {
    HideLevelFailed(*this);
    auto box = static_cast<EnumDialogueBoxes>(DlgBox);
    int price = 0;
    switch (box) {
    case EnumDialogueBoxes::NONE:
        SelectMenu(static_cast<int>(EnumMenus::LevelFail));
        return;
    case EnumDialogueBoxes::OutOfCustomer:
        price = GlobalInfo::g_BuyCustomerDiamondRate;
        break;
    case EnumDialogueBoxes::OutOfTime:
        price = GlobalInfo::g_Buy30SecondsRate;
        break;
    case EnumDialogueBoxes::CustomerMissed:
        price = GlobalInfo::g_BuyCustomerMissedRate;
        break;
    default:
        return;
    }
    if (GlobalInfo::g_Diamonds > price) {
        GlobalInfo::g_Diamonds -= price;
        SaveValue(enumPlayerPrefsData::Diamonds);
        Grant(*this, box);
    } else {
        Show(m_ImgInsufficientBalance);
        SelectDialogueBoxLevelFailed(DlgBox);
    }
}

void UIManager::OnBtnRewardedVideoClick(int RewardType) {
    MyAdsManager* ads = MyAdsManager::Instance();
    if (!ads || !ads->ShowRewardedAdVideo(true)) return;
    ads->m_EnumRewards = static_cast<EnumRewards>(RewardType);
    ads->ShowRewardedAdVideo(false);
}

void UIManager::OnDialogueBoxLevelFailedCloseRewardAD(int DlgBox) {
    HideLevelFailed(*this);
    auto box = static_cast<EnumDialogueBoxes>(DlgBox);
    if (box == EnumDialogueBoxes::NONE)
        SelectMenu(static_cast<int>(EnumMenus::LevelFail));
    else
        Grant(*this, box);
}

void UIManager::SelectDialogueBoxItemRecieved(int EnumItem, std::string msg) {
    Show(m_PnlDialoguesBoxesItemRecieved);
    size_t match = 0;
    for (size_t i = 0; i < m_RecivedItemsList.size(); ++i) {
        bool same = static_cast<int>(m_RecivedItemsList[i].enumItem) == EnumItem;
        Show(m_RecivedItemsList[i].Item, same);
        if (same) match = i;
    }
    switch (static_cast<enumRecievedItems>(EnumItem)) {
    case enumRecievedItems::None:
        Hide(m_PnlDialoguesBoxesItemRecieved);
        break;
    case enumRecievedItems::Diamonds:
        SetText(m_TxtRecievedItem, "Recieved  " + msg);
        break;
    case enumRecievedItems::Restaurant: {
        SetText(m_TxtRecievedItem, "Unlocked");
        Restaurant* r = Selected();
        GameObject* item = match < m_RecivedItemsList.size() ? m_RecivedItemsList[match].Item : nullptr;
        if (r && r->m_ImgRestaurantLevelPage && r->m_ImgRestaurantLevelPage->sprite && item && item->sprite)
            item->sprite->picture = r->m_ImgRestaurantLevelPage->sprite->picture;
        break;
    }
    default:
        break;
    }
}

void UIManager::CloseDialogueItemRecived() {
    SelectDialogueBoxItemRecieved(static_cast<int>(enumRecievedItems::None), "");
}

// ---- Kitchen upgrades screen -----------------------------------------------------------------

void UIManager::SetUpgradeRestaurantDataInMenu() {
    Restaurant* r = Selected();
    for (size_t i = 0; i <= 3 && i < m_UpgradeUiList.size(); ++i) {
        UpgradeUI& row = m_UpgradeUiList[i];
        if (r && i < r->m_Upgrades.size()) {
            const Upgrades& offer = r->m_Upgrades[i];
            if (row.ImgUpgradeItem && row.ImgUpgradeItem->sprite)
                row.ImgUpgradeItem->sprite->picture = offer.image;
            SetText(row.Price, std::to_string(offer.Price));
            Show(row.m_PackageContetnobj);
        } else {
            Hide(row.m_PackageContetnobj);
        }
    }
    SetText(m_TxtUpgradeBalance, std::to_string(GlobalInfo::g_Diamonds));
}

namespace {
// The upgrades screen's pulse: up to twice the size, then back.
void Pulse(GameObject* mark) {
    if (!mark) return;
    Sequence s = Tweens::NewSequence();
    s.Append(Tweens::Scale(mark, {2, 2, 2}, 1).SetEase(Ease::OutElastic));
    s.Append(Tweens::Scale(mark, {1, 1, 1}, 0.5f).SetEase(Ease::InOutElastic));
}

void ShowMaximum(UpgradeUI* row) {
    if (!row || !row->MaximumUpgraded) return;
    Hide(row->MaximumUpgraded->child(0));
    Show(row->MaximumUpgraded->child(1));
    Pulse(row->MaximumUpgraded);
}
} // namespace

void UIManager::OnUpgradeClick(int Ind) {
    Sound(EnumSounds::BUTTON);
    Restaurant* r = Selected();
    UpgradeUI* row = Ind >= 0 && Ind < static_cast<int>(m_UpgradeUiList.size())
                         ? &m_UpgradeUiList[static_cast<size_t>(Ind)]
                         : nullptr;
    if (!r || Ind < 0 || Ind >= static_cast<int>(r->m_Upgrades.size())) {
        ShowMaximum(row);
        return;
    }
    const Upgrades& offer = r->m_Upgrades[static_cast<size_t>(Ind)];
    if (offer.Price >= GlobalInfo::g_Diamonds) {
        if (m_UpgradeInsufficientBalance) {
            Show(m_UpgradeInsufficientBalance);
            m_UpgradeInsufficientBalance->localScale = {1, 1, 1};
            Pulse(m_UpgradeInsufficientBalance);
        }
        return;
    }
    Hide(m_UpgradeInsufficientBalance);

    int counted = 0;
    bool bought = false;
    auto buy = [&](auto& list, auto isLocked, auto unlock) {
        for (auto& member : list) {
            if (member.m_UpgradeID != offer.UpgradeID) continue;
            ++counted;
            if (isLocked(member)) {
                unlock(member);
                bought = true;
                return;
            }
        }
    };
    switch (offer.m_UpgradeType) {
    case enumInputTypes::Cookers:
        buy(
            r->m_Cookers, [](Cooker& c) { return c.m_CookerState == EnumCookerState::LOCKED; },
            [](Cooker& c) { c.m_CookerState = EnumCookerState::NONE; });
        break;
    case enumInputTypes::FoodContainersReady:
        buy(
            r->m_FoodContainersReady, [](FoodContainer& d) { return d.m_Islocked; },
            [](FoodContainer& d) { d.m_Islocked = false; });
        break;
    case enumInputTypes::Drinks:
        buy(
            r->m_DrinkMachines,
            [](DrinkMachine& m) { return m.m_MachineState == EnumDrinkMachineState::LOCKED; },
            [](DrinkMachine& m) { m.m_MachineState = EnumDrinkMachineState::Idle; });
        break;
    default:
        ShowMaximum(row);
        return;
    }
    if (!bought) {
        ShowMaximum(row);
        return;
    }
    SetDiamonds(-offer.Price);
    if (row && row->MaximumUpgraded) {
        Show(row->MaximumUpgraded->child(0));
        Hide(row->MaximumUpgraded->child(1));
    }
    if (PlayerPrefsManager* prefs = PlayerPrefsManager::Instance()) {
        prefs->SetKitchenUpgradePlayerPrefs(EnumName(offer.UpgradeID) + EnumName(r->m_ResturantName),
                                            counted);
        // The diamonds were saved before the count was written; save again so that a paid upgrade is
        // never lost by a crash before the next save.
        prefs->SetPlayerPrefsData(enumPlayerPrefsData::Diamonds);
    }
    SetText(m_TxtUpgradeBalance, std::to_string(GlobalInfo::g_Diamonds));
    if (row) Pulse(row->MaximumUpgraded);
}
