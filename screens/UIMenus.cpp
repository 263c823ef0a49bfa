// The menu state machine and the play flow: which menu shows, pause, level complete and failed,
// home, retry and the external pages.
#include "screens/UIManager.h"

#include "customers/LevelsManager.h"
#include "kitchen/ResturantManager.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "save/GlobalInfo.h"
#include "screens/DailyGift.h"
#include "screens/FocusManager.h"
#include "screens/LanguageSettings.h"
#include "screens/LevelStarsView.h"
#include "screens/ScreenEffects.h"
#include "screens/Visibility.h"

using namespace screens;
using namespace vis;

// Switches between screens: it records the new state, hides the menus and then shows and fills the
// chosen one. The buttons and the back key end up here, while pausing, failing and moving on after
// a win finish in routines one frame later. Leaving a level reloads the scene, and
// g_SelectedRestuarentID and g_NewKitchenUnlocked tell the restaurant selection what to reopen.
// The settings' pages swap inside one menu without changing the state.
void UIManager::SelectMenu(int enumMenus) {
    m_SelectedMenu = static_cast<EnumMenus>(enumMenus);
    // The restaurant sprites and the dialog panels are not in this list, so a case that needs them
    // gone must hide them itself, as Loading and GamePlay do with the sprites.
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
        if (m_ResturantSelectionMenuSprites && !motion::Reduced())
            Tweens::Scale(m_ResturantSelectionMenuSprites, {2, 2, 2}, 0.25f).From().SetEase(Ease::OutFlash);
        SetRestaurantsLockStatus();
        SetText(m_TxtDiamondsMainMenu, std::to_string(GlobalInfo::g_Diamonds));
        Show(m_ResturantSelectionMenu);
        Show(m_ResturantSelectionMenuSprites);
        // LevelCompleteNext and OnBtnRetry set this ID just before they reload the scene. It is
        // used once and reset to NONE, so a later visit to this menu does not select the
        // restaurant again.
        if (GlobalInfo::g_SelectedRestuarentID != EnumRestaurantNames::NONE) {
            SelectRestaurant(static_cast<int>(GlobalInfo::g_SelectedRestuarentID));
            // Here -1 means that no new kitchen waits to be announced. The mark is cleared and
            // saved before the notice opens, so it appears once. The notice takes its picture from
            // the selected restaurant, so SelectRestaurant has to run first.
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
        if (Restaurant* r = ResturantManager::Selected()) r->SettingKitchenUpgradesFromPlayerPrefsValues();
        if (GameObject* strip = m_LevelsButtonsContainer ? m_LevelsButtonsContainer->parent() : nullptr) {
            PopIn(strip, 0.6f);
            FlyInY(strip, -1500, 0.4f);
        }
        if (m_BtnUpgradeLevelSelection && !motion::Reduced()) {
            // One pulse takes 0.4 + 0.7 = 1.1 seconds, so five loops last about 5.5 seconds and
            // end at normal scale.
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
        // The settings open on their first page whatever was open when they were left. ShowCredits
        // and ShowMoreSettings hide the first child, so it must be shown again below.
        Hide(m_PrivacyNote);
        Hide(m_Credits);
        Hide(m_MoreSettings);
        if (LanguageSettings* languages = LanguageSettings::Instance()) languages->HideLanguages();
        Show(FirstChild(m_SettingsMenu));
        Show(m_SettingsMenu);
        break;
    // Also entered when play resumes after a pause or a failure offer, so nothing here may reset
    // the level's progress.
    case EnumMenus::GamePlay:
        Music(EnumMusic::GAMEPLAY);
        LevelSound(EnumSounds::LEVEL_START);
        Hide(m_ResturantSelectionMenuSprites);
        Show(m_GamePlayMenu);
        SetGamePlayInfo();
        // TurnPrompt checks whether this object is active. No case of this switch hides it, so the
        // kitchen still counts as in view while the game is paused.
        if (Restaurant* r = ResturantManager::Selected()) Show(r->gameObject());
        break;
    case EnumMenus::Paused:
        // The state is already Paused, so play stops at once; only the panel waits for the next
        // frame.
        StartRoutine(this, PauseGame());
        break;
    case EnumMenus::LevelComplete:
        // The failure panel is not among the menus hidden above, so an offer still open when the
        // level is won would stay over the result.
        CloseLevelFailedDialog();
        Music(EnumMusic::NONE);
        LevelSound(EnumSounds::LEVEL_COMPLETE);
        Show(m_LevelCompleteMenu);
        // Adds the earned diamonds each time it runs, so this state must be entered once per won
        // level.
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
        daily_gift::Open(m_DailyRewardMenu);
        // Written after Open, so that the text includes a change of the balance made there.
        SetText(m_TxtDiamondsMainMenu, std::to_string(GlobalInfo::g_Diamonds));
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
    // These states show no menu of their own. Entering them through here would also hide the
    // gameplay menu, which is why the level dialogs write m_SelectedMenu directly.
    case EnumMenus::DialogueOpen:
    case EnumMenus::Tutorial:
        break;
    }
}

void UIManager::ShowResturantsMenu() { SelectMenu(static_cast<int>(EnumMenus::ResturantSelection)); }

// Credits the win and records the level. The stars view runs between adding and saving the
// diamonds, so one save covers both. The text shows only what the level earned, not the balance,
// and a missing manager counts as 0.
void UIManager::LevelCompleteBookkeeping() {
    Restaurant* r = ResturantManager::Selected();
    LevelsManager* lm = LevelsManager::Instance();
    int earned = lm ? lm->m_DiamondsEarned : 0;
    GlobalInfo::AddDiamonds(earned);
    if (LevelStarsView* stars = LevelStarsView::Instance()) stars->ShowLevelComplete(); // saved below
    SaveValue(enumPlayerPrefsData::Diamonds);
    if (r && r->m_SelectedLevel) r->RecordLevelWon(r->m_SelectedLevel->m_LevelNo);
    SetText(m_TxtDiamondEarnedLevelComplete, std::to_string(earned));
}

Routine UIManager::PauseGame() {
    co_await NextFrame{};
    PopIn(FirstChild(m_PausedMenu), 0.35f);
    FlyIn(FirstChild(m_PausedMenu), {2100, 2000, 0}, 0.3f);
    Show(m_PausedMenu);
    // Set again after the wait, so that the state matches the panel just shown even if something
    // changed it during that frame.
    m_SelectedMenu = EnumMenus::Paused;
}

// Shows the fail menu one frame after SelectMenu has hidden the others. The level data is reset
// only here, after the failure offer has been declined, because an accepted offer continues with
// the same counts.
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

// Chooses the restaurant to reopen after the reload: the same one if no new kitchen was unlocked,
// otherwise the new one. g_NewKitchenUnlocked is left set, because the restaurant selection still
// needs it for its notice.
Routine UIManager::LevelCompleteNext() {
    co_await NextFrame{};
    Restaurant* r = ResturantManager::Selected();
    ResturantManager* rm = ResturantManager::Instance();
    if (GlobalInfo::g_NewKitchenUnlocked == -1) {
        // With a total of 40 levels, 40 unlocked still returns to this restaurant, but 41 leaves
        // the ID as it is.
        if (r && r->m_LevelsUnlocked <= GlobalInfo::g_TotalLevels)
            GlobalInfo::g_SelectedRestuarentID = r->m_ResturantName;
    } else if (rm && GlobalInfo::g_NewKitchenUnlocked >= 0 &&
               GlobalInfo::g_NewKitchenUnlocked < static_cast<int>(rm->m_Resturants.size())) {
        // The value is an index into m_Resturants: with four restaurants, 0 to 3 pass the check
        // above and 4 is ignored.
        GlobalInfo::g_SelectedRestuarentID =
            rm->m_Resturants[static_cast<size_t>(GlobalInfo::g_NewKitchenUnlocked)]->m_ResturantName;
    }
    Application::ReloadScene();
}

void UIManager::OnBtnPause() {
    Sound(EnumSounds::BUTTON);
    // A tutorial step is itself a value of m_SelectedMenu, so pausing would overwrite it and the
    // step would be lost.
    if (!InTutorialStep()) SelectMenu(static_cast<int>(EnumMenus::Paused));
}

// Goes back one level, judged by the current state. Inside the settings the pages are checked from
// the innermost outwards: the list of languages comes before the second page, since closing it
// leads back there. States without a case, such as DialogueOpen, Tutorial and LevelComplete, only
// play the sound.
void UIManager::OnBtnBackClick() {
    // The controls panel and the keys' help lie over every screen: back closes them first.
    if (FocusManager* focus = FocusManager::Instance(); focus && focus->CloseOpenPanel()) return;
    Sound(EnumSounds::BUTTON);
    switch (m_SelectedMenu) {
    case EnumMenus::ResturantSelection:
        SelectMenu(static_cast<int>(EnumMenus::Quit));
        break;
    case EnumMenus::Settings:
        // Back from the privacy note returns to the settings under it.
        if (m_PrivacyNote && m_PrivacyNote->activeSelf()) {
            Hide(m_PrivacyNote);
            break;
        }
        // Back from the credits returns to the settings too.
        if (m_Credits && m_Credits->activeSelf()) {
            ShowCredits(false);
            break;
        }
        // Back from the list of languages returns to the second page.
        if (LanguageSettings* languages = LanguageSettings::Instance(); languages && languages->ListOpen()) {
            languages->ShowLanguages(false);
            break;
        }
        // And back from the second page returns to the first.
        if (m_MoreSettings && m_MoreSettings->activeSelf()) {
            ShowMoreSettings(false);
            break;
        }
        SelectMenu(static_cast<int>(EnumMenus::ResturantSelection));
        break;
    case EnumMenus::LevelSelection:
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

// Leaves g_SelectedRestuarentID as it is, whereas OnBtnRetry sets it to come back to the same
// restaurant.
void UIManager::BtnHomeClick() {
    Sound(EnumSounds::BUTTON);
    Application::ReloadScene();
}

void UIManager::OnBtnRetry() {
    if (Restaurant* r = ResturantManager::Selected()) GlobalInfo::g_SelectedRestuarentID = r->m_ResturantName;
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
// The note lies over the settings, so the page below stays shown, unlike with the credits and the
// second page.
void UIManager::ShowPrivacyNote(bool show) {
    Sound(EnumSounds::BUTTON);
    if (show) PopIn(FirstChild(m_PrivacyNote), 0.3f);
    Show(m_PrivacyNote, show);
}

// Swaps the first child of the settings menu for the credits. The menu itself stays active and the
// state stays Settings, which lets the back key find the open page and undo the swap.
void UIManager::ShowCredits(bool show) {
    Sound(EnumSounds::BUTTON);
    GameObject* settings = FirstChild(m_SettingsMenu);
    Show(settings, !show);
    Show(m_Credits, show);
    PopIn(FirstChild(show ? m_Credits : m_SettingsMenu), 0.3f);
}

void UIManager::ShowMoreSettings(bool show) {
    Sound(EnumSounds::BUTTON);
    GameObject* settings = FirstChild(m_SettingsMenu);
    Show(settings, !show);
    Show(m_MoreSettings, show);
    // Pops in whichever page has just become visible: the second page for true, the first for
    // false.
    PopIn(FirstChild(show ? m_MoreSettings : m_SettingsMenu), 0.3f);
}

// Refreshes the in-play texts from the selected level and leaves them alone if there is none. The
// customer text counts down: 12 to serve and 5 served shows 7.
void UIManager::SetGamePlayInfo() {
    Restaurant* r = ResturantManager::Selected();
    Level* level = r ? r->m_SelectedLevel : nullptr;
    LevelsManager* lm = LevelsManager::Instance();
    if (!level) return;
    // The timer's parent is switched on for timed levels and is not switched off here for the
    // others.
    if (level->m_LevelTask == enumLevelTask::CompleteInTime && m_TxtTimerGamePlay &&
        m_TxtTimerGamePlay->parent())
        m_TxtTimerGamePlay->parent()->SetActive(true);
    int served = lm ? lm->m_CustomersServed : 0;
    SetText(m_TxtCustomersInfoGamePlay, std::to_string(level->m_CustomersToServed - served));
    SetText(m_TxtDiamondsEarnedGameplay, std::to_string(lm ? lm->m_DiamondsEarned : 0));
}

// Adds to the balance rather than replacing it, and saves at once. The menu's diamond text is not
// refreshed here; SelectMenu writes it when the restaurant selection opens.
void UIManager::SetDiamonds(int DiamondsToAdd) {
    GlobalInfo::AddDiamonds(DiamondsToAdd);
    SaveValue(enumPlayerPrefsData::Diamonds);
}
