#include "tutorial/TutorialManager.h"

#include "customers/CustomersManager.h"
#include "customers/LevelsManager.h"
#include "platform/Engine.h"
#include "platform/Manager.h"
#include "save/PlayerPrefsManager.h"
#include "screens/Dimmed.h"
#include "screens/UIManager.h"

TutorialManager* TutorialManager::Instance() { return FindManager<TutorialManager>(); }

namespace {
const char* kShownName = "TutorialShown";

void Lift(GameObject* o, int amount, bool withChildren) {
    if (!o) return;
    if (o->sprite) o->sprite->sortingOrder += amount;
    if (withChildren)
        for (size_t i = 0; i < o->childCount(); ++i) Lift(o->child(i), amount, true);
}

// The tutorial order's customer: the first figure of the pool.
Customer* TutorialCustomer() {
    CustomersManager* customers = CustomersManager::Instance();
    if (!customers || customers->m_Customers.empty()) return nullptr;
    return customers->m_Customers[0];
}

bool Waiting(const Customer* c) {
    return c && (c->m_CustomerState == Customer::EnumCustomerStates::WAITING_IDLE ||
                 c->m_CustomerState == Customer::EnumCustomerStates::WAITING_SAD);
}
} // namespace

void TutorialManager::Update() {
    UIManager* ui = UIManager::Instance();
    Level* level = LevelsManager::SelectedLevel();
    if (!ui || !level || !ui->InPlay() || level->m_tutorialObjects.empty()) return;
    PlayerPrefsManager* prefs = PlayerPrefsManager::Instance();
    level->m_TutorialShown = prefs && prefs->GetLevelTutorialStatus(kShownName);
    if (level->m_TutorialShown)
        level->m_tutorialObjects.clear();
    else
        CheckNextTutorialObjectGamplay();
}

enumInputTypes TutorialManager::CheckNextTutorialObjectGamplay() {
    UIManager* ui = UIManager::Instance();
    if (ui && ui->InPlay()) m_CheckTutorialTimer += Time::deltaTime();
    if (!(m_CheckTutorialTimer > 0.2f)) return enumInputTypes::None;
    Level* level = LevelsManager::SelectedLevel();
    CustomersManager* customers = CustomersManager::Instance();
    if (level && !level->m_tutorialObjects.empty()) {
        enumInputTypes type = level->m_tutorialObjects.front().m_Type;
        // A serve step also waits until its customer stands at the counter with the order.
        const bool serve = type == enumInputTypes::FoodContainersReady;
        if (type != enumInputTypes::Cookers && type != enumInputTypes::Drinks && customers &&
            customers->m_TotalActiveCustomers >= 1 && (!serve || Waiting(TutorialCustomer())))
            StartTutorialSpriteObject(level->m_tutorialObjects.front());
    }
    m_CheckTutorialTimer = 0;
    return enumInputTypes::None;
}

void TutorialManager::StartTutorialSpriteObject(const TutorialObject& TO) {
    UIManager* ui = UIManager::Instance();
    if (!ui || ui->InTutorialStep()) return;
    m_LastMenuOpened = ui->m_SelectedMenu;
    ui->m_SelectedMenu = EnumMenus::Tutorial;
    GameObject* sprite = TO.m_SpriteObj;
    m_OldSpriteObjectLayerOrder = sprite && sprite->sprite ? sprite->sprite->sortingOrder : 0;

    bool whole = TO.m_Type == enumInputTypes::Cookers || TO.m_Type == enumInputTypes::FoodContainersReady ||
                 TO.m_Type == enumInputTypes::Drinks;
    Lift(sprite, m_TutorialLayerOrder, whole);

    // The tutorial order rides in cart slot 0 of the first figure of the pool.
    GameObject* slot = nullptr;
    GameObject* cart = nullptr;
    if (Customer* first = TutorialCustomer(); first && first->m_OrderCartObj) {
        cart = first->m_OrderCartObj;
        slot = cart->child(0);
    }
    Lift(slot, m_TutorialLayerOrder, true);
    ShowStepExtras(TO, cart);

    if (m_OrderCartCircle && slot) {
        m_OrderCartCircle->SetPosition(slot->position());
        Tweens::Scale(m_OrderCartCircle, {0, 0, 0}, 0.6f).From().SetEase(Ease::OutElastic);
    }
    if (m_Hand && sprite) {
        GameObject* target = TO.m_Type == enumInputTypes::FoodContainersReady && sprite->childCount() > 0
                                 ? sprite->child(0)
                                 : sprite;
        if (GameObject* handParent = m_Hand->parent())
            handParent->SetPosition(target->position());
        else
            m_Hand->SetPosition(target->position());
        m_Hand->localRotation = {0, 0, -30};
        handTween_ = Tweens::Rotate(m_Hand, {0, 0, 50}, 0.7f)
                         .SetRelative()
                         .SetEase(Ease::InFlash)
                         .SetLoops(-1, LoopType::Yoyo);
    }
    if (m_BlackBGLayer) m_BlackBGLayer->SetActive(true);
}

bool TutorialManager::MatchClickedItem(GameObject* ClickedObject) {
    Level* level = LevelsManager::SelectedLevel();
    if (!level || level->m_tutorialObjects.empty()) return false;
    GameObject* wanted = level->m_tutorialObjects.front().m_ObjectToClick;
    return wanted && wanted == ClickedObject;
}

void TutorialManager::EndTutorialSpriteObject() {
    handTween_.Kill();
    Level* level = LevelsManager::SelectedLevel();
    if (level && !level->m_tutorialObjects.empty()) {
        GameObject* sprite = level->m_tutorialObjects.front().m_SpriteObj;
        if (sprite && sprite->sprite) sprite->sprite->sortingOrder = m_OldSpriteObjectLayerOrder;
    }
    if (m_BlackBGLayer) m_BlackBGLayer->SetActive(false);
    HideStepExtras();
    if (UIManager* ui = UIManager::Instance()) ui->m_SelectedMenu = m_LastMenuOpened;
    if (level && !level->m_tutorialObjects.empty())
        level->m_tutorialObjects.erase(level->m_tutorialObjects.begin());
    if (level && level->m_tutorialObjects.empty()) {
        level->m_TutorialShown = true;
        if (PlayerPrefsManager* prefs = PlayerPrefsManager::Instance())
            prefs->SetLevelTutorialStatus(kShownName, true);
    }
}

void TutorialManager::ShowStepExtras(const TutorialObject& TO, GameObject* cart) {
    // The order bubble itself stays bright with the order it holds; it goes back after the step.
    HideStepExtras();
    if (cart && cart->sprite) {
        liftedCart_ = cart;
        cartOrder_ = cart->sprite->sortingOrder;
        cart->sprite->sortingOrder += m_TutorialLayerOrder;
    }
    if (m_TxtTutorialCaption && m_TxtTutorialCaption->text) m_TxtTutorialCaption->text->text = TO.m_Caption;
    if (m_TutorialCaption) m_TutorialCaption->SetActive(!TO.m_Caption.empty());
    screens::SetDimmed(m_BtnPause, true);
}

void TutorialManager::HideStepExtras() {
    if (liftedCart_ && liftedCart_->sprite) liftedCart_->sprite->sortingOrder = cartOrder_;
    liftedCart_ = nullptr;
    if (m_TutorialCaption) m_TutorialCaption->SetActive(false);
    screens::SetDimmed(m_BtnPause, false);
}
