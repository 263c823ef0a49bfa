#include "tutorial/TutorialManager.h"

#include <algorithm>

#include "customers/CustomersManager.h"
#include "customers/LevelsManager.h"
#include "kitchen/ClickOnSprite.h"
#include "kitchen/ResturantManager.h"
#include "platform/Engine.h"
#include "platform/Manager.h"
#include "platform/Texts.h"
#include "save/Motion.h"
#include "save/PlayerPrefsManager.h"
#include "screens/Dimmed.h"
#include "screens/UIManager.h"
#include "tutorial/DiscardLesson.h"
#include "tutorial/Introductions.h"
#include "tutorial/StepReadiness.h"

TutorialManager* TutorialManager::Instance() { return FindManager<TutorialManager>(); }

namespace {
// Two separate flags, so finishing a level's own tutorial does not end the introductions, nor the
// other way round.
const char* kShownName = "TutorialShown";
const char* kIntroducedName = "Introduced";

bool Waiting(const Customer* c) {
    return c && (c->m_CustomerState == Customer::EnumCustomerStates::WAITING_IDLE ||
                 c->m_CustomerState == Customer::EnumCustomerStates::WAITING_SAD);
}

// The customer who carries the tutorial order: the one waiting at the counter (a tutorial level
// has one customer at a time, played by whichever figure is free), else the one walking in, else
// the first figure of the pool.
Customer* TutorialCustomer() {
    CustomersManager* customers = CustomersManager::Instance();
    if (!customers || customers->m_Customers.empty()) return nullptr;
    for (Customer* c : customers->m_Customers)
        if (Waiting(c)) return c;
    for (Customer* c : customers->m_Customers)
        if (c && c->m_CustomerState == Customer::EnumCustomerStates::WALKING_TOWARDS) return c;
    return customers->m_Customers[0];
}

// Stations and dishes are lifted with what they hold; a tray or a topping is one sprite.
bool LiftsWhole(enumInputTypes type) {
    return type == enumInputTypes::Cookers || type == enumInputTypes::FoodContainersReady ||
           type == enumInputTypes::Drinks;
}

// A guided step that points at a sprite and waits for a tap on it.
TutorialObject PointingStep(enumInputTypes type, GameObject* sprite, std::string caption) {
    TutorialObject step;
    step.m_Type = type;
    step.m_SpriteObj = step.m_ObjectToClick = sprite;
    step.m_Caption = std::move(caption);
    step.captionTranslated = true;
    return step;
}
} // namespace

void TutorialManager::Update() {
    UIManager* ui = UIManager::Instance();
    Level* level = LevelsManager::SelectedLevel();
    // Introductions wait for the level's own tutorial and for a moment of play before each.
    if (ui && level && ui->m_SelectedMenu == EnumMenus::GamePlay && level->m_tutorialObjects.empty() &&
        !m_Introductions.empty()) {
        introTimer_ += Time::deltaTime();
        if (introTimer_ > kIntroductionDelay) StartIntroduction();
    }
    StationChanged();
    if (!ui || !level || !ui->InPlay() || level->m_tutorialObjects.empty()) return;
    PlayerPrefsManager* prefs = PlayerPrefsManager::Instance();
    level->m_TutorialShown = prefs && prefs->GetLevelTutorialStatus(kShownName);
    if (level->m_TutorialShown)
        level->m_tutorialObjects.clear();
    else
        CheckNextTutorialObjectGamplay();
}

void TutorialManager::StationChanged() {
    UIManager* ui = UIManager::Instance();
    Level* level = LevelsManager::SelectedLevel();
    if (!ui || !level || ui->m_SelectedMenu != EnumMenus::GamePlay || !level->m_tutorialObjects.empty())
        return;
    if (!m_StationIntroductions.empty()) StartStationIntroduction();
    if (!discardTaught_) StartDiscardLesson();
}

enumInputTypes TutorialManager::CheckNextTutorialObjectGamplay() {
    UIManager* ui = UIManager::Instance();
    if (ui && ui->InPlay()) m_CheckTutorialTimer += Time::deltaTime();
    if (!(m_CheckTutorialTimer > 0.2f)) return enumInputTypes::None;
    Level* level = LevelsManager::SelectedLevel();
    CustomersManager* customers = CustomersManager::Instance();
    Restaurant* r = ResturantManager::Selected();
    if (level && r && !level->m_tutorialObjects.empty()) {
        const TutorialObject& step = level->m_tutorialObjects.front();
        // A step also waits until its tap can do what it asks: a free station for the raw food,
        // a dish for the topping, a waiting customer (whichever it is) for the dish to serve.
        if (step.m_Type != enumInputTypes::Cookers && step.m_Type != enumInputTypes::Drinks && customers &&
            customers->m_TotalActiveCustomers >= 1 && step_readiness::CanBeDone(*r, step))
            StartTutorialSpriteObject(step);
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

    lifted_.Lift(sprite, m_TutorialLayerOrder, LiftsWhole(TO.m_Type));

    // The tutorial order rides in cart slot 0 of the first figure of the pool.
    GameObject* slot = nullptr;
    GameObject* cart = nullptr;
    if (Customer* first = TutorialCustomer(); first && first->m_OrderCartObj) {
        cart = first->m_OrderCartObj;
        slot = cart->child(0);
    }
    lifted_.Lift(slot, m_TutorialLayerOrder, true);
    ShowStepExtras(TO, cart);

    if (m_OrderCartCircle && slot) {
        m_OrderCartCircle->SetPosition(slot->position());
        Tweens::Scale(m_OrderCartCircle, {0, 0, 0}, motion::Seconds(0.6f))
            .From()
            .SetEase(motion::Calm(Ease::OutElastic));
    }
    if (m_Hand && sprite) {
        GameObject* target = TO.m_Type == enumInputTypes::FoodContainersReady && sprite->childCount() > 0
                                 ? sprite->child(0)
                                 : sprite;
        PointHandAt(target);
    }
    if (m_BlackBGLayer) m_BlackBGLayer->SetActive(true);
}

bool TutorialManager::MatchClickedItem(GameObject* ClickedObject) {
    if (showing_ != Showing::Tutorial) {
        const TutorialObject* step = ShowingIntroduction();
        return step && step->m_ObjectToClick == ClickedObject;
    }
    Level* level = LevelsManager::SelectedLevel();
    if (!level || level->m_tutorialObjects.empty()) return false;
    GameObject* wanted = level->m_tutorialObjects.front().m_ObjectToClick;
    return wanted && wanted == ClickedObject;
}

void TutorialManager::EndTutorialSpriteObject() {
    if (showing_ != Showing::Tutorial) {
        EndIntroduction();
        return;
    }
    handTween_.Kill();
    Level* level = LevelsManager::SelectedLevel();
    // Everything the step lifted goes back, the station's food and the order with it.
    lifted_.Restore();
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
    lifted_.Lift(cart, m_TutorialLayerOrder, false);
    if (m_TxtTutorialCaption && m_TxtTutorialCaption->text)
        m_TxtTutorialCaption->text->text =
            TO.captionTranslated || TO.m_Caption.empty() ? TO.m_Caption : texts::Tr(TO.m_Caption.c_str());
    if (m_TutorialCaption) m_TutorialCaption->SetActive(!TO.m_Caption.empty());
    screens::SetDimmed(m_BtnPause, true);
}

void TutorialManager::HideStepExtras() {
    if (m_TutorialCaption) m_TutorialCaption->SetActive(false);
    screens::SetDimmed(m_BtnPause, false);
}

void TutorialManager::PointHandAt(GameObject* target) {
    if (!m_Hand || !target) return;
    if (GameObject* handParent = m_Hand->parent())
        handParent->SetPosition(target->position());
    else
        m_Hand->SetPosition(target->position());
    m_Hand->localRotation = {0, 0, -30};
    if (motion::Reduced()) return; // the hand points without tapping the air
    handTween_ = Tweens::Rotate(m_Hand, {0, 0, 50}, 0.7f)
                     .SetRelative()
                     .SetEase(Ease::InFlash)
                     .SetLoops(-1, LoopType::Yoyo);
}

void TutorialManager::PlanIntroductions() {
    m_Introductions.clear();
    m_StationIntroductions.clear();
    introTimer_ = 0;
    Restaurant* r = ResturantManager::Selected();
    Level* level = r ? r->m_SelectedLevel : nullptr;
    PlayerPrefsManager* prefs = PlayerPrefsManager::Instance();
    // Read once here, not on every frame of play.
    discardTaught_ = !prefs || prefs->GetRestaurantLessonStatus(discard_lesson::kStoredName);
    if (!r || !level || r->m_Levels.empty() || (prefs && prefs->GetLevelTutorialStatus(kIntroducedName)))
        return;
    const size_t n = static_cast<size_t>(level - r->m_Levels.data());
    // What the level's own tutorial points at is taught there already.
    std::vector<EnumIngredients> taught;
    for (const TutorialObject& step : level->m_tutorialObjects)
        if (step.m_ObjectToClick)
            if (auto* click = step.m_ObjectToClick->GetComponent<ClickOnSprite>())
                taught.push_back(click->m_EnumIngredientType);
    const std::vector<EnumIngredients> fresh = introductions::FirstOffered(r->m_OrdersChoice, r->m_Levels, n);
    PlanStationIntroductions(*r, fresh);
    for (EnumIngredients kind : fresh) {
        if (std::find(taught.begin(), taught.end(), kind) != taught.end()) continue;
        // The first sprite of the kitchen that brings this kind in when tapped; a station that
        // makes it only where nothing else does.
        GameObject* found = nullptr;
        enumInputTypes type = enumInputTypes::None;
        for (bool stations : {false, true}) {
            std::vector<GameObject*> stack{r->gameObject()};
            while (!stack.empty() && !found) {
                GameObject* o = stack.back();
                stack.pop_back();
                auto* click = o->GetComponent<ClickOnSprite>();
                const enumInputTypes t = click ? click->m_EnumInputType : enumInputTypes::None;
                const bool bringsIn = stations
                                          ? t == enumInputTypes::Cookers
                                          : t == enumInputTypes::RawFood || t == enumInputTypes::Toppings ||
                                                t == enumInputTypes::Drinks;
                if (click && bringsIn && o->activeSelf() && click->m_EnumIngredientType == kind) {
                    found = o;
                    type = t;
                }
                for (size_t c = o->childCount(); c > 0; --c) stack.push_back(o->child(c - 1));
            }
            if (found) break;
        }
        if (!found) continue;
        m_Introductions.push_back(PointingStep(type, found, introductions::Caption(kind, type)));
    }
}

void TutorialManager::StartIntroduction() {
    UIManager* ui = UIManager::Instance();
    Restaurant* r = ResturantManager::Selected();
    if (!ui || !r || ui->m_SelectedMenu == EnumMenus::Tutorial) return;
    // What is gone from this kitchen can never be done: it is dropped, not shown.
    m_Introductions.erase(std::remove_if(m_Introductions.begin(), m_Introductions.end(),
                                         [](const TutorialObject& step) {
                                             return !step.m_SpriteObj ||
                                                    !step.m_SpriteObj->activeInHierarchy();
                                         }),
                          m_Introductions.end());
    // The first introduction whose food is ordered and whose tap would act now; it goes to the
    // front while it shows.
    auto ready =
        std::find_if(m_Introductions.begin(), m_Introductions.end(), [r](const TutorialObject& step) {
            return step_readiness::CanBeDoneForAnOrder(*r, step);
        });
    if (ready == m_Introductions.end()) return;
    std::rotate(m_Introductions.begin(), ready, ready + 1);
    const TutorialObject& step = m_Introductions.front();
    ShowIntroduction(Showing::Food, step);
}

void TutorialManager::ShowIntroduction(Showing what, const TutorialObject& step) {
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    showing_ = what;
    m_LastMenuOpened = ui->m_SelectedMenu;
    ui->m_SelectedMenu = EnumMenus::Tutorial;
    lifted_.Lift(step.m_SpriteObj, m_TutorialLayerOrder, LiftsWhole(step.m_Type));
    PointHandAt(step.m_SpriteObj);
    ShowStepExtras(step, nullptr);
    if (m_OrderCartCircle) m_OrderCartCircle->SetActive(false); // no order to circle
    if (m_BlackBGLayer) m_BlackBGLayer->SetActive(true);
}

void TutorialManager::StartDiscardLesson() {
    UIManager* ui = UIManager::Instance();
    Restaurant* r = ResturantManager::Selected();
    if (!ui || !r || ui->m_SelectedMenu != EnumMenus::GamePlay) return;
    enumInputTypes type = enumInputTypes::None;
    EnumIngredients kind = EnumIngredients::NONE;
    GameObject* target = discard_lesson::Target(*r, type, kind);
    if (!target) return;
    m_DiscardLesson = PointingStep(type, target, discard_lesson::Caption(type, kind));
    ShowIntroduction(Showing::Discard, m_DiscardLesson);
}

const TutorialObject* TutorialManager::ShowingIntroduction() const {
    switch (showing_) {
    case Showing::Food:
        return m_Introductions.empty() ? nullptr : &m_Introductions.front();
    case Showing::Station:
        return m_StationIntroductions.empty() ? nullptr : &m_StationIntroductions.front();
    case Showing::Discard:
        return &m_DiscardLesson;
    default:
        return nullptr;
    }
}

void TutorialManager::EndIntroduction() {
    handTween_.Kill();
    const Showing ended = showing_;
    showing_ = Showing::Tutorial;
    lifted_.Restore();
    if (ended == Showing::Discard) {
        // Taught once per restaurant; the introductions' timing and status are not its business.
        discardTaught_ = true;
        if (PlayerPrefsManager* prefs = PlayerPrefsManager::Instance())
            prefs->SetRestaurantLessonStatus(discard_lesson::kStoredName, true);
    } else {
        introTimer_ = 0;
        std::vector<TutorialObject>& from =
            ended == Showing::Station ? m_StationIntroductions : m_Introductions;
        if (!from.empty()) from.erase(from.begin());
    }
    if (m_BlackBGLayer) m_BlackBGLayer->SetActive(false);
    if (m_OrderCartCircle) m_OrderCartCircle->SetActive(true);
    HideStepExtras();
    if (UIManager* ui = UIManager::Instance()) ui->m_SelectedMenu = m_LastMenuOpened;
    if (ended != Showing::Discard && m_Introductions.empty() && m_StationIntroductions.empty())
        MarkIntroduced();
}

void TutorialManager::MarkIntroduced() {
    if (PlayerPrefsManager* prefs = PlayerPrefsManager::Instance())
        prefs->SetLevelTutorialStatus(kIntroducedName, true);
}

namespace {
// The kitchen's tappable sprite for a station: the first active one with this click id.
GameObject* StationSprite(Restaurant& r, EnumClickIds id) {
    std::vector<GameObject*> stack{r.gameObject()};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        auto* click = o->GetComponent<ClickOnSprite>();
        const bool station = click && (click->m_EnumInputType == enumInputTypes::Cookers ||
                                       click->m_EnumInputType == enumInputTypes::Drinks);
        // The id alone does not decide: a sprite that is neither a cooker nor a drink machine is
        // passed over even if it carries the same id.
        if (station && click->m_EnumClickID == id && o->activeSelf()) return o;
        for (size_t c = o->childCount(); c > 0; --c) stack.push_back(o->child(c - 1));
    }
    return nullptr;
}

// The kind of station (cooker or drink machine) an unlocked station of the kitchen makes `kind`
// with, and the click id of the first such station; None where no station makes it.
enumInputTypes StationOf(const Restaurant& r, EnumIngredients kind, EnumClickIds& id) {
    // Cookers are searched before drink machines, and locked ones are skipped. id is written only
    // on a match, so it means nothing when None is returned.
    for (const Cooker& cooker : r.m_Cookers)
        if (cooker.m_EnumIngredient == kind && !cooker.m_Islocked) {
            id = cooker.m_CookerMachine;
            return enumInputTypes::Cookers;
        }
    for (const DrinkMachine& machine : r.m_DrinkMachines)
        if (machine.m_EnumIngredient == kind && !machine.m_Islocked) {
            id = machine.m_DrinkMachine;
            return enumInputTypes::Drinks;
        }
    return enumInputTypes::None;
}

// The click id of a station of this kind holding its food ready, if one does.
bool ReadyStation(const Restaurant& r, enumInputTypes type, EnumIngredients kind, EnumClickIds& id) {
    // BURNING counts as ready along with COOKED. Any type other than Cookers is looked up among
    // the drink machines, so callers pass one of the two types that StationOf finds.
    if (type == enumInputTypes::Cookers) {
        for (const Cooker& cooker : r.m_Cookers)
            if (cooker.m_EnumIngredient == kind && (cooker.m_CookerState == EnumCookerState::COOKED ||
                                                    cooker.m_CookerState == EnumCookerState::BURNING)) {
                id = cooker.m_CookerMachine;
                return true;
            }
    } else {
        for (const DrinkMachine& machine : r.m_DrinkMachines)
            if (machine.m_EnumIngredient == kind && machine.m_MachineState == EnumDrinkMachineState::Filled) {
                id = machine.m_DrinkMachine;
                return true;
            }
    }
    return false;
}

EnumIngredients KindOf(const TutorialObject& step) {
    auto* click = step.m_ObjectToClick ? step.m_ObjectToClick->GetComponent<ClickOnSprite>() : nullptr;
    // A step without a target, or whose target has no ClickOnSprite, counts as NONE.
    return click ? click->m_EnumIngredientType : EnumIngredients::NONE;
}
} // namespace

GameObject* TutorialManager::ShowingIntroductionTarget() const {
    const TutorialObject* step = ShowingIntroduction();
    return step ? step->m_ObjectToClick : nullptr;
}

void TutorialManager::PlanStationIntroductions(Restaurant& r, const std::vector<EnumIngredients>& fresh) {
    const Level* level = r.m_SelectedLevel;
    for (EnumIngredients kind : fresh) {
        EnumClickIds id{};
        const enumInputTypes type = StationOf(r, kind, id);
        if (type == enumInputTypes::None) continue;
        // A station the level's own tutorial has the player tap is taught there already.
        bool taught = false;
        // Both type and kind must agree. A RawFood step for PATTY does not count as teaching the
        // grill, so the grill still gets its own step.
        if (level)
            for (const TutorialObject& step : level->m_tutorialObjects)
                taught = taught || (step.m_Type == type && KindOf(step) == kind);
        // This sprite proves that the station can be tapped and gives the step its kind;
        // StartStationIntroduction replaces it with the station that actually holds the food.
        GameObject* sprite = StationSprite(r, id);
        if (taught || !sprite) continue;
        m_StationIntroductions.push_back(
            PointingStep(type, sprite, introductions::StationCaption(kind, type)));
    }
}

void TutorialManager::StartStationIntroduction() {
    UIManager* ui = UIManager::Instance();
    Restaurant* r = ResturantManager::Selected();
    if (!ui || !r || ui->m_SelectedMenu == EnumMenus::Tutorial) return;
    for (size_t i = 0; i < m_StationIntroductions.size(); ++i) {
        TutorialObject& step = m_StationIntroductions[i];
        const EnumIngredients kind = KindOf(step);
        // The step that puts the food on the station comes first.
        bool foodFirst = false;
        for (const TutorialObject& food : m_Introductions) foodFirst = foodFirst || KindOf(food) == kind;
        EnumClickIds id{};
        GameObject* sprite = nullptr;
        if (foodFirst || !ReadyStation(*r, step.m_Type, kind, id) || !(sprite = StationSprite(*r, id)))
            continue;
        // It points at the station that holds the food, once a tap there would act: a dish for the
        // cooked food, a waiting customer for the drink. It goes to the front while it shows.
        TutorialObject atStation; // no caption: nothing to copy on each frame it waits
        atStation.m_Type = step.m_Type;
        atStation.m_SpriteObj = atStation.m_ObjectToClick = sprite;
        if (!step_readiness::CanBeDone(*r, atStation)) continue;
        step.m_SpriteObj = step.m_ObjectToClick = sprite;
        std::rotate(m_StationIntroductions.begin(), m_StationIntroductions.begin() + static_cast<long>(i),
                    m_StationIntroductions.begin() + static_cast<long>(i) + 1);
        ShowIntroduction(Showing::Station, m_StationIntroductions.front());
        return;
    }
}
