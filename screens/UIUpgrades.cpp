// The kitchen upgrades screen: the selected restaurant's offers and their purchase.
#include "screens/UIManager.h"

#include "kitchen/ResturantManager.h"
#include "platform/Texts.h"
#include "save/GlobalInfo.h"
#include "screens/Dimmed.h"
#include "screens/Notice.h"
#include "screens/ScreenEffects.h"
#include "screens/Visibility.h"

using namespace screens;
using namespace vis;

// Shows the selected restaurant's upgrade offers and sells them. Row i always stands for offer i,
// so the two lists must keep the same order. Filling the menu sets prices, visibility and the
// balance, then leaves the owned counts and Buy buttons to ShowUpgradeButtons, which also runs
// after a purchase. A click checks the index, then the balance, then tries to unlock, and only a
// successful unlock is charged and saved.
void UIManager::SetUpgradeRestaurantDataInMenu() {
    Restaurant* r = ResturantManager::Selected();
    for (size_t i = 0; i <= 3 && i < m_UpgradeUiList.size(); ++i) {
        UpgradeUI& row = m_UpgradeUiList[i];
        if (r && i < r->m_Upgrades.size()) {
            const Upgrades& offer = r->m_Upgrades[i];
            SetText(row.Price, std::to_string(offer.Price));
            Show(row.m_PackageContetnobj);
        } else {
            // Hidden when no offer matches the row or no restaurant is selected, so an earlier
            // restaurant's offer does not linger.
            Hide(row.m_PackageContetnobj);
        }
    }
    SetText(m_TxtUpgradeBalance, std::to_string(GlobalInfo::g_Diamonds));
    ShowUpgradeButtons();
}

namespace {
// What a row sells: the next purchase's picture and name, how many of its group are owned, and
// its price until the group is bought out.
void ShowStanding(UpgradeUI& row, const Upgrades& offer, const UpgradeStanding& standing) {
    GameObject* content = row.m_PackageContetnobj;
    // The offer's own image stands in when the standing names no picture.
    if (row.ImgUpgradeItem && row.ImgUpgradeItem->sprite)
        row.ImgUpgradeItem->sprite->picture = standing.picture.empty() ? offer.image : standing.picture;
    if (!content) return;
    SetText(content->Find("Name"), standing.name);
    SetText(content->Find("Owned"),
            texts::Tr("Owned: {owned} of {total}", {{"owned", standing.owned}, {"total", standing.total}}));
    // The price and its diamond go together once nothing is left to buy.
    const bool forSale = !standing.BoughtOut();
    Show(row.Price, forSale);
    Show(content->Find("Diamond"), forSale);
}
} // namespace

void UIManager::ShowUpgradeButtons() {
    Restaurant* r = ResturantManager::Selected();
    for (size_t i = 0; r && i < m_UpgradeUiList.size() && i < r->m_Upgrades.size(); ++i) {
        const Upgrades& offer = r->m_Upgrades[i];
        const UpgradeStanding standing = r->Standing(offer);
        ShowStanding(m_UpgradeUiList[i], offer, standing);
        GameObject* content = m_UpgradeUiList[i].m_PackageContetnobj;
        GameObject* buy = content ? content->Find("Buy") : nullptr;
        // A row without a Buy button still has its standing shown above.
        if (!buy) continue;
        const bool full = standing.BoughtOut();
        // The balance must exceed the price: 50 diamonds do not buy an offer at 50, but 51 do.
        // OnUpgradeClick applies the same rule, and the two must stay in step or the dimming would
        // mislead.
        const bool affordable = GlobalInfo::g_Diamonds > offer.Price;
        SetText(buy->Find("Label"), full ? texts::Tr("Max") : texts::Tr("Buy"));
        SetDimmed(buy, full || !affordable);
    }
}

namespace {
// The upgrades screen's pulse: up to twice the size, then back.
void Pulse(GameObject* mark) {
    // With reduced motion the mark keeps its present scale.
    if (!mark || motion::Reduced()) return;
    Sequence s = Tweens::NewSequence();
    s.Append(Tweens::Scale(mark, {2, 2, 2}, 1).SetEase(Ease::OutElastic));
    s.Append(Tweens::Scale(mark, {1, 1, 1}, 0.5f).SetEase(Ease::InOutElastic));
}

// Swaps the mark's two children to its maximum state; a successful purchase in OnUpgradeClick
// swaps them back.
void ShowMaximum(UpgradeUI* row) {
    if (!row || !row->MaximumUpgraded) return;
    Hide(row->MaximumUpgraded->child(0));
    Show(row->MaximumUpgraded->child(1));
    Pulse(row->MaximumUpgraded);
}
} // namespace

void UIManager::OnUpgradeClick(int Ind) {
    Sound(EnumSounds::BUTTON);
    Restaurant* r = ResturantManager::Selected();
    // The row and the offer are checked separately because the lists may differ in length. Without
    // a row the purchase can still go through, just without its mark.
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
            // A tap during an earlier pulse may find the notice enlarged, so its scale is reset
            // before the next pulse.
            m_UpgradeInsufficientBalance->localScale = {1, 1, 1};
            Pulse(m_UpgradeInsufficientBalance);
            notice::HideLater(this, m_UpgradeInsufficientBalance);
        }
        return;
    }
    Hide(m_UpgradeInsufficientBalance);

    // Unlocking comes before charging: a result of 0 means nothing was unlocked, and the method
    // returns with the diamonds untouched. Any other result is the count saved below.
    const int counted = r->UnlockNextOfGroup(offer);
    if (counted == 0) {
        ShowMaximum(row);
        ShowUpgradeButtons();
        return;
    }
    // The price is passed as a negative change, so a price of 20 takes 20 off the balance.
    SetDiamonds(-offer.Price);
    if (row && row->MaximumUpgraded) {
        Show(row->MaximumUpgraded->child(0));
        Hide(row->MaximumUpgraded->child(1));
    }
    if (PlayerPrefsManager* prefs = PlayerPrefsManager::Instance()) {
        // The key joins the upgrade's name with the restaurant's, so the same upgrade in two
        // restaurants keeps separate counts. Changing either name would lose track of counts
        // already saved.
        prefs->SetKitchenUpgradePlayerPrefs(EnumName(offer.UpgradeID) + EnumName(r->m_ResturantName),
                                            counted);
        // The diamonds were saved before the count was written; save again so that a paid upgrade is
        // never lost by a crash before the next save.
        prefs->SetPlayerPrefsData(enumPlayerPrefsData::Diamonds);
    }
    // The balance and buttons are refreshed after the charge, since the lower balance can put
    // other rows out of reach too.
    SetText(m_TxtUpgradeBalance, std::to_string(GlobalInfo::g_Diamonds));
    ShowUpgradeButtons();
    if (row) Pulse(row->MaximumUpgraded);
}
