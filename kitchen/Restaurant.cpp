#include "kitchen/Restaurant.h"

#include "audio/SoundsManager.h"
#include "kitchen/InputManager.h"
#include "kitchen/Locks.h"
#include "kitchen/OrderChoices.h"
#include "kitchen/ResturantManager.h"
#include "kitchen/StationPictures.h"
#include "platform/Engine.h"
#include "save/GlobalInfo.h"
#include "save/PlayerPrefsManager.h"
#include "screens/UIManager.h"
#include "screens/Visibility.h"
#include "tutorial/TutorialManager.h"

#include <memory>
#include <string>

using vis::Hide;
using vis::Show;

namespace {
void PlayCookerSound(EnumSounds kind) {
    if (SoundsManager* s = SoundsManager::Instance()) s->PlaySound(kind, s->m_SoundSourceCookerDone);
}

// The part of the ring still to run, in degrees. A limit of zero or less has nothing to run.
float ArcLeft(float timer, float limit) { return limit > 0 ? 360 - 360 * timer / limit : 0; }

// Sets "_Arc2" on the overlay under `holder`: the holder's first child is the overlay, and the
// overlay's first child carries the ring's sprite.
void SetOverlayArc(GameObject* holder, float arc) {
    // An overlay that has not been created yet has no ring to turn.
    if (!holder || holder->childCount() == 0) return;
    GameObject* ring = holder->child(0)->child(0);
    if (ring && ring->sprite) ring->sprite->material->Set("_Arc2", arc);
}

// Shows an overlay holder; the first time, it gets its own copy of the template, whose ring
// gets its own material so that every overlay's arc is independent.
void ShowOverlay(GameObject* holder, GameObject* overlayTemplate) {
    if (!holder) return;
    holder->SetActive(true);
    // A holder that already has a child keeps that copy, so showing it again adds no second ring.
    if (holder->childCount() > 0 || !overlayTemplate) return;
    Engine* engine = Engine::Current();
    if (!engine) return;
    GameObject* copy = engine->scene().Instantiate(overlayTemplate, holder);
    GameObject* ring = copy ? copy->child(0) : nullptr;
    if (ring && ring->sprite) ring->sprite->material = std::make_shared<Material>(*ring->sprite->material);
}

// Without a manager there is no template; ShowOverlay then switches the holder on but adds no
// ring.
GameObject* CookingTemplate() {
    ResturantManager* rm = ResturantManager::Instance();
    return rm ? rm->m_CookingTimerTemplate : nullptr;
}
GameObject* BurningTemplate() {
    ResturantManager* rm = ResturantManager::Instance();
    return rm ? rm->m_BurningTimerTemplate : nullptr;
}

GameObject* RingTemplate(StationRing ring) {
    switch (ring) {
    case StationRing::None:
        return nullptr;
    case StationRing::Cooking:
        return CookingTemplate();
    case StationRing::Burning:
        return BurningTemplate();
    }
    return nullptr;
}

// Hides every picture and ring of the station, then shows those of its state.
template <class Station, class State>
void ShowStatePicture(Station& station, State state, std::span<const StationPicture<Station, State>> table) {
    for (const StationPicture<Station, State>& entry : table) {
        Hide(station.*entry.picture);
        if (entry.ringHolder) Hide(station.*entry.ringHolder);
    }
    const StationPicture<Station, State>* shown = PictureOf(table, state);
    if (!shown) return;
    Show(station.*shown->picture);
    if (shown->ringHolder) ShowOverlay(station.*shown->ringHolder, RingTemplate(shown->ring));
}

bool PlayIsRunning() {
    UIManager* ui = UIManager::Instance();
    // With no UI manager the kitchen counts as stopped.
    return ui && ui->KitchenRuns();
}
} // namespace

void Restaurant::Start() {
    // A dish takes the taps on the food drawn on it as well as on itself (a tall cone, a burger).
    for (FoodContainer& dish : m_FoodContainersReady)
        if (dish.m_ContainerImage && dish.m_ContainerImage->sprite)
            dish.m_ContainerImage->sprite->tapsOnChildren = true;
    for (FoodContainer& dish : m_FoodContainersReady) SetDishesImagesState(dish);
    for (Cooker& cooker : m_Cookers) SetCookerState(cooker, cooker.m_CookerState);
    for (DrinkMachine& machine : m_DrinkMachines) SetDrinkMachineState(machine, machine.m_MachineState);
}

void Restaurant::Update() {
    // While play is stopped no frame time is added, so timers resume where they stood and idle
    // machines don't begin to fill.
    if (!PlayIsRunning()) return;
    CookerStates();
    DrinkMachineStates();
}

void Restaurant::SetCookerState(Cooker& cooker, EnumCookerState cookerState) {
    // The state is stored first because the picture step reads it. Writing m_CookerState directly
    // would leave the old picture on screen.
    cooker.m_CookerState = cookerState;
    SetCookerImagesState(cooker);
}

void Restaurant::SetDrinkMachineState(DrinkMachine& drinkMachine, EnumDrinkMachineState drinkMachineState) {
    drinkMachine.m_MachineState = drinkMachineState;
    SetDrinkMachinesImagesState(drinkMachine);
}

void Restaurant::SetCookerImagesState(Cooker& cooker) {
    ShowStatePicture(cooker, cooker.m_CookerState, CookerPictures());
}

void Restaurant::SetDrinkMachinesImagesState(DrinkMachine& drinkMachine) {
    ShowStatePicture(drinkMachine, drinkMachine.m_MachineState, DrinkMachinePictures());
}

void Restaurant::SetDishesImagesState(FoodContainer& Dish) {
    if (!Dish.m_ContainerImage) return;
    Show(Dish.m_ContainerImage, !Dish.m_Islocked);
    GameObject* parent = Dish.m_ContainerImage->parent();
    // A locked dish is replaced by its parent's second child, the sibling shown while the lock
    // holds. With fewer than two children there is nothing to swap in.
    if (parent && parent->childCount() >= 2) Show(parent->child(1), Dish.m_Islocked);
}

namespace {
// Starts the selected level's first tutorial step when it waits for this kind of tap.
void StartTutorialStepOfKind(Level* level, enumInputTypes kind) {
    if (!level || level->m_tutorialObjects.empty() || level->m_tutorialObjects.front().m_Type != kind) return;
    if (TutorialManager* tm = TutorialManager::Instance())
        tm->StartTutorialSpriteObject(level->m_tutorialObjects.front());
}

// A station has finished or burnt: what the tutorial shows for it shows now.
void TellTutorialStationChanged() {
    if (TutorialManager* tm = TutorialManager::Instance()) tm->StationChanged();
}
} // namespace

void Restaurant::CookerStates() {
    const float dt = Time::deltaTime();
    for (size_t i = 0; i < m_Cookers.size(); ++i) {
        Cooker& cooker = m_Cookers[i];
        Ingredient& food = cooker.m_IngredientProperties;
        // Cooked food burns (or melts) later in assist mode.
        const float burnAfter = food.m_TimeToBurnOrMelt * GlobalInfo::AssistStretch();
        switch (cooker.m_CookerState) {
        case EnumCookerState::NONE:
            if (cooker.m_IsAutoCook) {
                if (const Ingredient* fresh =
                        order_choices::First(m_OrdersChoice, food.m_BelongsToFood, cooker.m_EnumIngredient)) {
                    cooker.m_IngredientProperties = *fresh;
                    SetCookerState(cooker, EnumCookerState::UNCOOKED);
                    cooker.m_Timer = 0;
                    return; // the stations after this one wait for the next frame
                }
            }
            break;
        case EnumCookerState::UNCOOKED:
            cooker.m_Timer += dt;
            SetOverlayArc(cooker.m_ImageTimer, ArcLeft(cooker.m_Timer, food.m_TimeToCook));
            if (cooker.m_Timer > food.m_TimeToCook) {
                cooker.m_Timer = 0;
                SetCookerState(cooker, EnumCookerState::COOKED);
                PlayCookerSound(EnumSounds::COOKER_DONE);
                StartTutorialStepOfKind(m_SelectedLevel, enumInputTypes::Cookers);
                TellTutorialStationChanged();
            }
            break;
        case EnumCookerState::COOKED:
            if (burnAfter > 0) {
                cooker.m_Timer += dt;
                if (cooker.m_Timer > burnAfter / 3) {
                    cooker.m_Timer = 0;
                    SetCookerState(cooker, EnumCookerState::BURNING);
                }
            }
            break;
        case EnumCookerState::BURNING:
            cooker.m_Timer += dt;
            SetOverlayArc(cooker.m_ImageBurningTimer, ArcLeft(cooker.m_Timer, burnAfter));
            if (cooker.m_Timer > burnAfter) {
                cooker.m_Timer = 0;
                SetCookerState(cooker, EnumCookerState::BURNED);
                PlayCookerSound(EnumSounds::COOKER_BURNED);
                TellTutorialStationChanged();
            }
            break;
        case EnumCookerState::LOCKED:
        case EnumCookerState::BURNED:
            break;
        }
    }
}

void Restaurant::DrinkMachineStates() {
    const float dt = Time::deltaTime();
    for (size_t i = 0; i < m_DrinkMachines.size(); ++i) {
        DrinkMachine& machine = m_DrinkMachines[i];
        switch (machine.m_MachineState) {
        case EnumDrinkMachineState::Filling: {
            const float fillTime = machine.m_IngredientProperties.m_TimeToCook;
            machine.m_Timer += dt;
            SetOverlayArc(machine.m_ImageTimer, ArcLeft(machine.m_Timer, fillTime));
            if (machine.m_Timer > fillTime) {
                machine.m_Timer = 0;
                SetDrinkMachineState(machine, EnumDrinkMachineState::Filled);
                PlayCookerSound(EnumSounds::COOKER_DONE);
                StartTutorialStepOfKind(m_SelectedLevel, enumInputTypes::Drinks);
                TellTutorialStationChanged();
            }
            break;
        }
        case EnumDrinkMachineState::Idle:
            // Idle machines start filling by themselves, through the same rule as a tap.
            if (InputManager* input = InputManager::Instance())
                input->InputHandler(enumInputTypes::Drinks, machine.m_DrinkMachine, EnumFoodItems::DRINK,
                                    EnumIngredients::DRINK, EnumRestaurantNames::NONE);
            break;
        case EnumDrinkMachineState::LOCKED:
        case EnumDrinkMachineState::Filled:
            break;
        }
    }
}

namespace {
// The stored count of a group, or `count` unchanged when nothing is stored under its key.
int StoredCount(EnumUpgradeID group, EnumRestaurantNames restaurant, int count) {
    // The key is the two member names joined, for example DonutCookerDONUT, so renaming either
    // member would lose the stored count.
    const std::string key = EnumName(group) + EnumName(restaurant);
    if (PlayerPrefsManager* prefs = PlayerPrefsManager::Instance())
        return prefs->GetKitchenUpgradePlayerPrefs(key, count);
    return Prefs().GetInt(key, count);
}

// Walks one list: every change of group reads that group's stored count; each member while the
// count lasts is unlocked. The current group carries over from one list to the next.
template <class T>
void ApplyStoredCounts(std::vector<T>& list, EnumUpgradeID& group, EnumRestaurantNames restaurant) {
    int count = 0;
    for (T& member : list) {
        // Members of a group must stand next to each other, because a group met again after
        // another one has its count read afresh. With 2 stored for three DonutCooker stations, the
        // first two open and the third is left as it is.
        if (member.m_UpgradeID != group) {
            group = member.m_UpgradeID;
            count = StoredCount(group, restaurant, count);
        }
        if (count >= 1) {
            // Unlock sets a station to NONE and a machine to Idle even if it was already open, so
            // food being cooked or filled there would be dropped.
            locks::Unlock(member);
            --count;
        }
    }
}

// Unlocks the first locked member of `group` in one list; the members of the group counted up to
// and including it, or 0 when every member is already open.
template <class T>
int UnlockFirstLocked(std::vector<T>& list, EnumUpgradeID group) {
    int counted = 0;
    for (T& member : list) {
        if (member.m_UpgradeID != group) continue;
        // Open members count too: if the first of three is open and the second locked, the second
        // is opened and 2 is returned.
        ++counted;
        if (locks::IsLocked(member)) {
            locks::Unlock(member);
            return counted;
        }
    }
    return 0;
}
} // namespace

void Restaurant::SettingKitchenUpgradesFromPlayerPrefsValues() {
    // Works on the selected restaurant, which need not be the one the method is called on.
    Restaurant* r = ResturantManager::Selected();
    if (!r) return;
    // One variable serves all three lists, so a list whose first members share the last group of
    // the list before does not read that count again.
    EnumUpgradeID group = EnumUpgradeID::None;
    ApplyStoredCounts(r->m_Cookers, group, r->m_ResturantName);
    ApplyStoredCounts(r->m_FoodContainersReady, group, r->m_ResturantName);
    ApplyStoredCounts(r->m_DrinkMachines, group, r->m_ResturantName);
}

// The offer's type picks the list and its id the group. The result is the opened member's place in
// the group, or 0 if nothing was opened.
int Restaurant::UnlockNextOfGroup(const Upgrades& offer) {
    switch (offer.m_UpgradeType) {
    case enumInputTypes::Cookers:
        return UnlockFirstLocked(m_Cookers, offer.UpgradeID);
    case enumInputTypes::FoodContainersReady:
        return UnlockFirstLocked(m_FoodContainersReady, offer.UpgradeID);
    case enumInputTypes::Drinks:
        return UnlockFirstLocked(m_DrinkMachines, offer.UpgradeID);
    default:
        return 0;
    }
}

namespace {
// A group without members in the list counts as fully open.
template <class T>
bool NoneLocked(const std::vector<T>& list, EnumUpgradeID group) {
    for (const T& member : list)
        if (member.m_UpgradeID == group && locks::IsLocked(member)) return false;
    return true;
}
} // namespace

bool Restaurant::GroupFullyOpen(const Upgrades& offer) const {
    switch (offer.m_UpgradeType) {
    case enumInputTypes::Cookers:
        return NoneLocked(m_Cookers, offer.UpgradeID);
    case enumInputTypes::FoodContainersReady:
        return NoneLocked(m_FoodContainersReady, offer.UpgradeID);
    case enumInputTypes::Drinks:
        return NoneLocked(m_DrinkMachines, offer.UpgradeID);
    default:
        // Matches UnlockNextOfGroup, which returns 0 for the same kinds: there is nothing left to
        // open.
        return true;
    }
}

namespace {
const std::string& PictureOf(const GameObject* o) {
    static const std::string none;
    return o && o->sprite ? o->sprite->picture : none;
}
const std::string& PictureOf(const Cooker& c) { return PictureOf(c.m_ImageIdle); }
const std::string& PictureOf(const FoodContainer& d) { return PictureOf(d.m_ContainerImage); }
const std::string& PictureOf(const DrinkMachine& m) { return PictureOf(m.m_ImageIdle); }

// The group's counts, and its first locked member (else its last member) as the next purchase.
template <class T>
UpgradeStanding StandingOf(const std::vector<T>& list, EnumUpgradeID group) {
    UpgradeStanding s;
    const T* firstLocked = nullptr;
    const T* last = nullptr;
    for (const T& member : list) {
        if (member.m_UpgradeID != group) continue;
        ++s.total;
        if (!locks::IsLocked(member))
            ++s.owned;
        else if (!firstLocked)
            firstLocked = &member;
        last = &member;
    }
    const T* next = firstLocked ? firstLocked : last;
    if (next) {
        s.name = upgrade_standing::NameOf(*next);
        s.picture = PictureOf(*next);
    }
    return s;
}
} // namespace

UpgradeStanding Restaurant::Standing(const Upgrades& offer) const {
    switch (offer.m_UpgradeType) {
    case enumInputTypes::Cookers:
        return StandingOf(m_Cookers, offer.UpgradeID);
    case enumInputTypes::FoodContainersReady:
        return StandingOf(m_FoodContainersReady, offer.UpgradeID);
    case enumInputTypes::Drinks:
        return StandingOf(m_DrinkMachines, offer.UpgradeID);
    default:
        return {};
    }
}

void Restaurant::RecordLevelWon(int levelNo) {
    if (levelNo != m_LevelsUnlocked) return; // an earlier level won again opens nothing
    if (m_LevelsUnlocked < GlobalInfo::g_TotalLevels) {
        // Raised before saving, because the save call names just the kind of value and not the
        // number. With 3 levels unlocked, winning level 3 makes it 4; winning level 3 again then
        // fails the first test.
        m_LevelsUnlocked += 1;
        if (PlayerPrefsManager* prefs = PlayerPrefsManager::Instance())
            prefs->SetPlayerPrefsData(enumPlayerPrefsData::TotalLevelsUnlocked);
    } else if (m_LevelsUnlocked == GlobalInfo::g_TotalLevels) {
        // On the last level the count stays as it is, so each further win of that level makes this
        // call again.
        if (ResturantManager* rm = ResturantManager::Instance()) rm->UnlockNextRestaurant();
    }
}

const char* Restaurant::CheckContent(std::string& field) {
    // The comma expression stores the field's name for the caller and then returns the message. A
    // null result means the content passed, and field is left untouched.
    if (m_Levels.empty()) return field = "m_Levels", "expected at least one level";
    return nullptr;
}
