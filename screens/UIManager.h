// The screen controller: the screen state and the open level dialog that gate every activity,
// the menus from start-up into play and out again, restaurant and level selection, the level
// dialogs, the upgrades screen and the in-play texts.
#pragma once

#include "kitchen/KitchenTypes.h"
#include "platform/Component.h"
#include "platform/Tween.h"
#include "screens/ScreenState.h"

#include <array>
#include <string>
#include <vector>

#define SO_ENUM_RECIEVED_ITEMS(X) X(None, 0) X(Diamonds, 1) X(Restaurant, 3)
SO_ENUM(enumRecievedItems, SO_ENUM_RECIEVED_ITEMS)

struct RecievedItem {
    GameObject* Item = nullptr;
    enumRecievedItems enumItem{};

    SO_FIELDS(Item, enumItem)
};

class Restaurant;
struct Level;

class UIManager : public Component {
    SO_COMPONENT(UIManager)
public:
    static UIManager* Instance();

    EnumMenus m_SelectedMenu = EnumMenus::Loading;
    EnumDialogueBoxes m_SelectedDialogueBox = EnumDialogueBoxes::NONE;

    // The gate questions asked of the screen state.
    // A level is being played: its time runs and customers are generated.
    bool InPlay() const { return m_SelectedMenu == EnumMenus::GamePlay; }
    // Customers walk and the progress bar eases: in play, and after the target while the level
    // completes.
    bool CustomersMove() const { return InPlay() || m_SelectedMenu == EnumMenus::LevelComplete; }
    // A level dialog (target, failure offer) is open.
    bool DialogOpen() const { return m_SelectedDialogueBox != EnumDialogueBoxes::NONE; }
    // The stations and machines advance: in play with no dialog open.
    bool KitchenRuns() const { return InPlay() && !DialogOpen(); }
    // A tutorial step waits for its own tap.
    bool InTutorialStep() const { return m_SelectedMenu == EnumMenus::Tutorial; }
    // Kitchen taps are taken: in play or during a tutorial step.
    bool TakesKitchenTaps() const { return InPlay() || InTutorialStep(); }

    GameObject* m_LoadingMenu = nullptr;
    GameObject* m_ResturantSelectionMenu = nullptr;
    GameObject* m_ResturantSelectionMenuSprites = nullptr;
    GameObject* m_LevelSelectionMenu = nullptr;
    GameObject* m_SettingsMenu = nullptr;
    GameObject* m_GamePlayMenu = nullptr;
    GameObject* m_PausedMenu = nullptr;
    GameObject* m_LevelCompleteMenu = nullptr;
    GameObject* m_LevelFailMenu = nullptr;
    GameObject* m_UpgradesMenu = nullptr;
    GameObject* m_DailyRewardMenu = nullptr;
    GameObject* m_QuitMenu = nullptr;
    GameObject* m_TipsMenu = nullptr;
    GameObject* m_PnlDialoguesBoxesLevelFailed = nullptr;
    GameObject* m_TxtBalanceLevelFailedDlg = nullptr;
    GameObject* m_DlgOutOfCustomer = nullptr;
    GameObject* m_DlgOutOfTime = nullptr;
    GameObject* m_DlgCustomerMissed = nullptr;
    GameObject* m_PnlDialoguesBoxesLevelStart = nullptr;
    GameObject* m_DlgLevelTarget = nullptr;
    GameObject* m_TxtCustomerToServeLevelStartTarget = nullptr;
    GameObject* m_TimeLimitLevelStartTarget = nullptr;
    GameObject* m_DontMissCustomerLevelStartTarget = nullptr;
    GameObject* m_TxtLevelNoLevelStartTarget = nullptr;
    GameObject* m_ImgInsufficientBalance = nullptr;
    GameObject* m_PnlDialoguesBoxesItemRecieved = nullptr;
    GameObject* m_TxtTimerGamePlay = nullptr;
    GameObject* m_TxtCustomersInfoGamePlay = nullptr;
    GameObject* m_TxtDiamondsEarnedGameplay = nullptr;
    GameObject* m_ImgCustomerProgressBarGamePlay = nullptr;
    GameObject* m_ImgDiamondGameplay = nullptr;
    GameObject* m_LevelsButtonsContainer = nullptr;
    GameObject* m_ImgLoadingBar = nullptr;
    GameObject* m_LoadingAnimationObj = nullptr;
    GameObject* m_TxtDiamondEarnedLevelComplete = nullptr;
    GameObject* m_TxtDiamondsMainMenu = nullptr;
    GameObject* m_OpenImgForRestaurant = nullptr;
    std::vector<UpgradeUI> m_UpgradeUiList;
    GameObject* m_TxtUpgradeBalance = nullptr;
    GameObject* m_UpgradeInsufficientBalance = nullptr;
    GameObject* m_BtnUpgradeLevelSelection = nullptr;
    GameObject* m_SldrSound = nullptr;
    GameObject* m_SldrMusic = nullptr;
    GameObject* m_BtnSound = nullptr;
    GameObject* m_BtnMusic = nullptr;
    std::vector<RecievedItem> m_RecivedItemsList;
    GameObject* m_TxtRecievedItem = nullptr;
    TweenHandle TweenForLevelSelectionRestaurantImg;
    Sequence seqOpenImg;
    std::array<float, 7> m_PagesPosition{100, -1571, -3242, -4913, -6584, -8255, -9926};
    int32_t m_SelectedLevelPage = 0;
    bool m_IsLevelSelPageShift = false;
    float m_LevelSelPageShiftSpeed = 7.5f;
    float m_LoadingTimer = 0;
    // The three external pages (settings of the content).
    std::string m_UrlMoreGames, m_UrlPrivacyPolicy, m_UrlRateUs;
    // The settings' privacy note: what the game keeps and that it sends nothing, in the game.
    GameObject* m_PrivacyNote = nullptr;
    // The settings' credits: the game and the parts it is made with, each with its licence.
    GameObject* m_Credits = nullptr;
    // The settings' second page: the comfort and control settings that do not fit the first.
    GameObject* m_MoreSettings = nullptr;

    SO_FIELDS(m_SelectedMenu, m_SelectedDialogueBox, m_LoadingMenu, m_ResturantSelectionMenu,
              m_ResturantSelectionMenuSprites, m_LevelSelectionMenu, m_SettingsMenu, m_GamePlayMenu,
              m_PausedMenu, m_LevelCompleteMenu, m_LevelFailMenu, m_UpgradesMenu, m_DailyRewardMenu,
              m_QuitMenu, m_TipsMenu, m_PnlDialoguesBoxesLevelFailed, m_TxtBalanceLevelFailedDlg,
              m_DlgOutOfCustomer, m_DlgOutOfTime, m_DlgCustomerMissed, m_PnlDialoguesBoxesLevelStart,
              m_DlgLevelTarget, m_TxtCustomerToServeLevelStartTarget, m_TimeLimitLevelStartTarget,
              m_DontMissCustomerLevelStartTarget, m_TxtLevelNoLevelStartTarget, m_ImgInsufficientBalance,
              m_PnlDialoguesBoxesItemRecieved, m_TxtTimerGamePlay, m_TxtCustomersInfoGamePlay,
              m_TxtDiamondsEarnedGameplay, m_ImgCustomerProgressBarGamePlay, m_ImgDiamondGameplay,
              m_LevelsButtonsContainer, m_ImgLoadingBar, m_LoadingAnimationObj,
              m_TxtDiamondEarnedLevelComplete, m_TxtDiamondsMainMenu, m_OpenImgForRestaurant, m_UpgradeUiList,
              m_TxtUpgradeBalance, m_UpgradeInsufficientBalance, m_BtnUpgradeLevelSelection, m_SldrSound,
              m_SldrMusic, m_BtnSound, m_BtnMusic, m_RecivedItemsList, m_TxtRecievedItem, m_PagesPosition,
              m_SelectedLevelPage, m_IsLevelSelPageShift, m_LevelSelPageShiftSpeed, m_LoadingTimer,
              m_UrlMoreGames, m_UrlPrivacyPolicy, m_UrlRateUs, m_PrivacyNote, m_Credits, m_MoreSettings)

    void Start() override;
    void Update() override;
    SO_OPERATIONS(SelectMenu, ShowResturantsMenu, OnBtnPause, OnBtnBackClick, BtnHomeClick, OnBtnRetry,
                  LevelCompleteNextBtn, QuitApplication, OnBtnMoreGames, OnBtnPrivacyPolicyClick, OnBtnRateUs,
                  SetGamePlayInfo, SetDiamonds, SetRestaurantsLockStatus, SelectRestaurant,
                  SetLevelSelectionSlider, LevelPageLeftRight, SelectLevel, ShowLevelTargetDlg,
                  SelectDialogueBoxLevelStart, SelectDialogueBoxLevelFailed,
                  OnDialogueBoxLevelFailedCloseReward, OnBtnRewardedVideoClick,
                  OnDialogueBoxLevelFailedCloseRewardAD, SelectDialogueBoxItemRecieved,
                  CloseDialogueItemRecived, SetUpgradeRestaurantDataInMenu, OnUpgradeClick, InPlay,
                  CustomersMove, DialogOpen, KitchenRuns, InTutorialStep, TakesKitchenTaps,
                  CloseLevelFailedDialog, ShowUpgradeButtons, ShowPrivacyNote, ShowCredits, ShowMoreSettings)
    static const EnumInfo* OperationNames(std::string_view operation);

    // Menu state machine and play flow.
    void SelectMenu(int enumMenus);
    void ShowResturantsMenu();
    void OnBtnPause();
    void OnBtnBackClick();
    void BtnHomeClick();
    void OnBtnRetry();
    void LevelCompleteNextBtn();
    void QuitApplication();
    void OnBtnMoreGames();
    void OnBtnPrivacyPolicyClick();
    void OnBtnRateUs();
    // Shows or hides the privacy note over the settings (a button sound either way).
    void ShowPrivacyNote(bool show);
    // Shows the credits in the settings' place, or the settings again (a button sound either way).
    void ShowCredits(bool show);
    // Shows the second settings page in the settings' place, or the first again (a button sound
    // either way).
    void ShowMoreSettings(bool show);
    void SetGamePlayInfo();
    void SetDiamonds(int DiamondsToAdd);
    Routine PauseGame();
    Routine LevelFailed();
    Routine LevelCompleteNext();

    // Restaurant and level selection.
    void SetRestaurantsLockStatus();
    void SelectRestaurant(int RestaurantEnumIndex);
    void SetLevelSelectionSlider();
    Routine SetLevelButtonsLockStatus();
    void LevelPageLeftRight(int LeftRight);
    void SelectLevel(int LevelNo);

    // Level dialogs.
    void ShowLevelTargetDlg();
    void SelectDialogueBoxLevelStart(int EnumDlgBox);
    void SelectDialogueBoxLevelFailed(int DlgBox);
    void OnDialogueBoxLevelFailedCloseReward(int DlgBox);
    void OnBtnRewardedVideoClick(int RewardType);
    void OnDialogueBoxLevelFailedCloseRewardAD(int DlgBox);
    void SelectDialogueBoxItemRecieved(int EnumItem, std::string msg);
    void CloseDialogueItemRecived();
    // Closes an open failure dialog without charge: the level was won meanwhile.
    void CloseLevelFailedDialog();

    // Kitchen upgrades screen.
    void SetUpgradeRestaurantDataInMenu();
    void OnUpgradeClick(int Ind);
    // Each row's Buy reads "Max" once its group is bought out, and looks disabled when it cannot buy.
    void ShowUpgradeButtons();

private:
    void LevelCompleteBookkeeping();
    // Says on the failure dialog of that kind why the level was lost and how far the player got.
    void ShowFailureReason(EnumDialogueBoxes why);
    void PageGlide();
};
