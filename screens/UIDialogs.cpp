// The level dialogs: the target at the start, the three failure offers and the item received.
#include "screens/UIManager.h"

#include "ads/MyAdsManager.h"
#include "customers/CustomersManager.h"
#include "customers/LevelsManager.h"
#include "kitchen/ResturantManager.h"
#include "platform/Texts.h"
#include "save/GlobalInfo.h"
#include "screens/LevelTexts.h"
#include "screens/Notice.h"
#include "screens/ScreenEffects.h"
#include "screens/Visibility.h"

using namespace screens;
using namespace vis;

// Interrupts a level with its dialogs by writing m_SelectedMenu and m_SelectedDialogueBox
// directly, which stops play but leaves the gameplay menu as it was. A failure offer is answered
// with diamonds or with a video reward. Both paths close it through HideLevelFailed, stop there if
// the level is already won, and otherwise pass the box to Grant, or go to the LevelFail menu when
// the answer is NONE. The item notice stands apart and leaves that shared state alone.
void UIManager::ShowLevelTargetDlg() {
    SelectDialogueBoxLevelStart(static_cast<int>(EnumDialogueBoxes::LevelTarget));
}

// Opens the target dialog or, for NONE, closes it and starts play. DialogueOpen is not set through
// SelectMenu because that would hide the gameplay menu too. While it is set InPlay() is false, so
// the level's time stands still.
void UIManager::SelectDialogueBoxLevelStart(int EnumDlgBox) {
    m_SelectedMenu = EnumMenus::DialogueOpen;
    m_SelectedDialogueBox = static_cast<EnumDialogueBoxes>(EnumDlgBox);
    Show(m_PnlDialoguesBoxesLevelStart);
    Hide(m_DlgLevelTarget);
    Restaurant* r = ResturantManager::Selected();
    Level* level = r ? r->m_SelectedLevel : nullptr;
    if (EnumDlgBox == static_cast<int>(EnumDialogueBoxes::LevelTarget)) {
        // The dialog is reused for each level, so both rule rows start hidden; otherwise the row
        // of an earlier timed level could stay up. A task that is neither of the two below shows
        // no row.
        Hide(m_DontMissCustomerLevelStartTarget);
        Hide(m_TimeLimitLevelStartTarget);
        if (level) {
            SetText(m_TxtLevelNoLevelStartTarget, "LEVEL " + std::to_string(level->m_LevelNo));
            SetText(FirstChild(m_TxtCustomerToServeLevelStartTarget),
                    "x " + std::to_string(level->m_CustomersToServed));
            if (level->m_LevelTask == enumLevelTask::CompleteInTime) {
                Show(m_TimeLimitLevelStartTarget);
                SetText(FirstChild(m_TimeLimitLevelStartTarget), MinutesSeconds(level->TimeLimit()));
            } else if (level->m_LevelTask == enumLevelTask::DontMissCustomer) {
                Show(m_DontMissCustomerLevelStartTarget);
                SetText(FirstChild(m_DontMissCustomerLevelStartTarget), level_texts::WalkOutRule(*level));
            }
            // Find is called on the dialog itself, hence the null check here.
            if (m_DlgLevelTarget) SetText(m_DlgLevelTarget->Find("Goal"), level_texts::Goal(*level));
        }
        Show(m_DlgLevelTarget);
        PopIn(m_DlgLevelTarget, 0.35f);
        FlyInY(m_DlgLevelTarget, -2100, 0.3f);
    } else if (EnumDlgBox == static_cast<int>(EnumDialogueBoxes::NONE)) {
        // m_SelectedDialogueBox is already NONE at this point, and SelectMenu replaces the
        // DialogueOpen written above. Both matter: KitchenRuns() needs GamePlay and no open
        // dialog.
        Hide(m_PnlDialoguesBoxesLevelStart);
        SelectMenu(static_cast<int>(EnumMenus::GamePlay));
    }
}

// Hides all three offers before showing the one asked for, so it can also be called to reopen an
// offer after a refused payment.
void UIManager::SelectDialogueBoxLevelFailed(int DlgBox) {
    m_SelectedMenu = EnumMenus::DialogueOpen;
    m_SelectedDialogueBox = static_cast<EnumDialogueBoxes>(DlgBox);
    SetText(m_TxtBalanceLevelFailedDlg, std::to_string(GlobalInfo::g_Diamonds));
    Show(m_PnlDialoguesBoxesLevelFailed);
    Hide(m_DlgOutOfCustomer);
    Hide(m_DlgOutOfTime);
    Hide(m_DlgCustomerMissed);
    ShowFailureReason(static_cast<EnumDialogueBoxes>(DlgBox));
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

// Maps the reason to its dialog and fills that dialog's Reason text. The served and missed counts
// are read when the offer opens, so they must still be those of the lost level. For NONE, or
// without a level or manager, the text is left as it was.
void UIManager::ShowFailureReason(EnumDialogueBoxes why) {
    Level* level = ResturantManager::Selected() ? ResturantManager::Selected()->m_SelectedLevel : nullptr;
    LevelsManager* lm = LevelsManager::Instance();
    GameObject* dialog = why == EnumDialogueBoxes::OutOfCustomer    ? m_DlgOutOfCustomer
                         : why == EnumDialogueBoxes::OutOfTime      ? m_DlgOutOfTime
                         : why == EnumDialogueBoxes::CustomerMissed ? m_DlgCustomerMissed
                                                                    : nullptr;
    if (!dialog || !level || !lm) return;
    SetText(dialog->Find("Reason"),
            level_texts::FailureReason(why, *level, lm->m_CustomersServed, lm->m_CustomersMissed));
}

namespace {
// Resets the dialog state and hides the whole offer, with the balance notice. It leaves
// m_SelectedMenu alone, so the next screen is decided by what runs afterwards.
void HideLevelFailed(UIManager& ui) {
    ui.m_SelectedDialogueBox = EnumDialogueBoxes::NONE;
    Hide(ui.m_DlgOutOfCustomer);
    Hide(ui.m_DlgOutOfTime);
    Hide(ui.m_DlgCustomerMissed);
    Hide(ui.m_PnlDialoguesBoxesLevelFailed);
    Hide(ui.m_ImgInsufficientBalance);
}

// Gives the bonus for both the paid and the video path. Call it after HideLevelFailed: while
// m_SelectedDialogueBox is set, KitchenRuns() stays false even in GamePlay.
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
        // The missed count stays: the next walk-out ends the level again, as the dialog says.
        if (CustomersManager* cm = CustomersManager::Instance()) cm->GivePatienceBackUpToSad();
        // Replaces DialogueOpen, so that InPlay() is true again.
        ui.SelectMenu(static_cast<int>(EnumMenus::GamePlay));
        break;
    default:
        break;
    }
}
} // namespace

void UIManager::CloseLevelFailedDialog() { HideLevelFailed(*this); }

namespace {
// A failure offer answered after the level was won (a tap or a video reward arriving late) only
// closes the dialog: nothing is charged and play does not resume on a won level.
bool LevelAlreadyWon() {
    LevelsManager* lm = LevelsManager::Instance();
    return lm && lm->LevelCompleteBegun();
}
} // namespace

// Closes the offer before the won check, so a late tap still removes it. NONE means the player
// declined, and the level is lost.
void UIManager::OnDialogueBoxLevelFailedCloseReward(int DlgBox) {
    HideLevelFailed(*this);
    if (LevelAlreadyWon()) return;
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
        // The reduced balance is saved before the bonus is given, so the stored value already
        // contains the payment when play resumes.
        GlobalInfo::g_Diamonds -= price;
        SaveValue(enumPlayerPrefsData::Diamonds);
        Grant(*this, box);
    } else {
        // HideLevelFailed has already closed the offer and hidden this notice, so both are brought
        // back. SelectDialogueBoxLevelFailed does not touch the notice, which stays up until
        // HideLater removes it.
        Show(m_ImgInsufficientBalance);
        notice::HideLater(this, m_ImgInsufficientBalance);
        SelectDialogueBoxLevelFailed(DlgBox);
    }
}

// The call with true decides whether to go on; if it returns false, m_EnumRewards keeps its old
// value. The reward kind is stored before the second call, so that it is in place when that call
// runs.
void UIManager::OnBtnRewardedVideoClick(int RewardType) {
    MyAdsManager* ads = MyAdsManager::Instance();
    if (!ads || !ads->ShowRewardedAdVideo(true)) return;
    ads->m_EnumRewards = static_cast<EnumRewards>(RewardType);
    ads->ShowRewardedAdVideo(false);
}

// Follows the same steps as the diamond answer but without a price, so neither the balance nor the
// save is touched.
void UIManager::OnDialogueBoxLevelFailedCloseRewardAD(int DlgBox) {
    HideLevelFailed(*this);
    if (LevelAlreadyWon()) return;
    auto box = static_cast<EnumDialogueBoxes>(DlgBox);
    if (box == EnumDialogueBoxes::NONE)
        SelectMenu(static_cast<int>(EnumMenus::LevelFail));
    else
        Grant(*this, box);
}

// Shows the list entries of the given kind and fills the text for it. For None the panel shown on
// the next line is hidden again in the switch.
void UIManager::SelectDialogueBoxItemRecieved(int EnumItem, std::string msg) {
    Show(m_PnlDialoguesBoxesItemRecieved);
    size_t match = 0;
    for (size_t i = 0; i < m_RecivedItemsList.size(); ++i) {
        bool same = static_cast<int>(m_RecivedItemsList[i].enumItem) == EnumItem;
        Show(m_RecivedItemsList[i].Item, same);
        // Remembers the index for the picture below: with Diamonds first and Restaurant second in
        // the list, EnumItem 3 gives match 1. If a kind is listed twice, the last one counts.
        if (same) match = i;
    }
    // The notice's own text stays English in every language (scripts read it); in another language a
    // line above says the same in the player's words.
    GameObject* meaning = m_TxtRecievedItem && m_TxtRecievedItem->parent()
                              ? m_TxtRecievedItem->parent()->Find("Meaning")
                              : nullptr;
    Hide(meaning);
    const bool english = texts::CurrentLanguage() == 0;
    switch (static_cast<enumRecievedItems>(EnumItem)) {
    case enumRecievedItems::None:
        Hide(m_PnlDialoguesBoxesItemRecieved);
        break;
    case enumRecievedItems::Diamonds:
        SetText(m_TxtRecievedItem, "Recieved  " + msg);
        SetText(meaning, texts::Tr("Diamonds received!"));
        Show(meaning, !english);
        break;
    case enumRecievedItems::Restaurant: {
        SetText(m_TxtRecievedItem, "Unlocked");
        SetText(meaning, texts::Tr("A new restaurant is open!"));
        Show(meaning, !english);
        Restaurant* r = ResturantManager::Selected();
        // match is 0 in an empty list too, so the size check keeps it from being used as an index
        // there.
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
