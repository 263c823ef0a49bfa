/*
 * Decides what a tap on a kitchen sprite does to the selected restaurant. Handle checks the menu
 * and play state, then passes the tap to one rule per input type, which changes stations, dishes
 * or drink machines and reports an Answer. InputHandler splits that Answer into its return value
 * and the stored refusal flag. Cooked food and toppings reach a dish through the shared dish rule,
 * while finished dishes and drinks go to CustomersManager. Restaurant also calls InputHandler for
 * its idle drink machines, so calls do not come from taps alone.
 */
#include "kitchen/InputManager.h"

#include "audio/SoundsManager.h"
#include "customers/CustomersManager.h"
#include "kitchen/DishRule.h"
#include "kitchen/FoodFlight.h"
#include "kitchen/OrderChoices.h"
#include "kitchen/ResturantManager.h"
#include "platform/Engine.h"
#include "platform/Manager.h"
#include "platform/Tween.h"
#include "save/Motion.h"
#include "screens/UIManager.h"

InputManager* InputManager::Instance() { return FindManager<InputManager>(); }

namespace {
// Two taps closer than these (seconds of the game clock) are a double tap.
constexpr double kBurnedStationDoubleTap = 0.5;
constexpr double kDishDoubleTap = 0.3;

float Now() { return static_cast<float>(Time::time()); }
// Seconds since a recorded tap. The clock is read at full precision, so that late in a session
// only the recorded time's float rounding is left to blur the window's edge.
double Since(float lastClickTime) { return Time::time() - static_cast<double>(lastClickTime); }

void PlayTrashSound() {
    if (SoundsManager* s = SoundsManager::Instance())
        s->PlaySound(EnumSounds::TRASH_BIN, s->m_SoundSourceCookerDone);
}

void AnimateTrashCan(Restaurant& r) {
    if (!r.m_TrashCan) return;
    // Puts the can back to full size first, in case an earlier animation left it part-way.
    r.m_TrashCan->localScale = {1, 1, 1};
    if (motion::Reduced())
        Tweens::Scale(r.m_TrashCan, {1, 1, 1}, 0.15f).From({0.9f, 0.9f, 1.0f}).SetEase(Ease::OutSine);
    else
        Tweens::Scale(r.m_TrashCan, {1, 1, 1}, 0.5f).From({0.5f, 0.95f, 1.0f}).SetEase(Ease::OutElastic);
}

// Without a customers manager the dish counts as not served, and the caller goes on to its other
// outcomes.
bool ServedToCustomer(FoodContainer& dish) {
    CustomersManager* customers = CustomersManager::Instance();
    return customers && customers->FindCustomerToServeOrder(dish);
}

// The dish the dish rule picks, or nullptr.
FoodContainer* FirstAcceptingDish(Restaurant& r, const Ingredient& incoming, bool cookedFood,
                                  EnumFoodItems tappedFood, EnumIngredients stationKind) {
    int d = AcceptingDish(r, incoming, cookedFood, tappedFood, stationKind);
    return d < 0 ? nullptr : &r.m_FoodContainersReady[static_cast<size_t>(d)];
}

// Appends a copy of the ingredient and shows a copy of its picture on the dish; a second copy
// flies there from the tapped sprite (from), when there is one.
void PlaceOnDish(FoodContainer& dish, const Ingredient& ingredient, const GameObject* from) {
    // The ingredient is recorded before the picture checks, so the dish holds it even when nothing
    // can be drawn.
    dish.m_FoodItem.m_Ingredients.push_back(ingredient);
    Engine* engine = Engine::Current();
    if (!engine || !ingredient.m_ImgFoodItem || !dish.m_ContainerImage) return;
    GameObject* picture = engine->scene().Instantiate(ingredient.m_ImgFoodItem, dish.m_ContainerImage);
    picture->localPosition = dish.m_Position;
    picture->localScale = dish.m_Scale;
    // The flight reads its destination from the picture, so position and scale must be set before
    // this call.
    if (from) food_flight::Fly(picture, from->position());
}

// How a tap ended: it acted, it was refused (the sprite shakes), or it was answered otherwise
// (burned food thrown away) or not meant for the kitchen at all.
enum class Answer { Acted, Refused, Quiet };

Answer Of(bool acted) { return acted ? Answer::Acted : Answer::Refused; }

// The picture the player sees on a station holding food.
const GameObject* FoodOnStation(const Cooker& cooker) {
    // A burning station without a burning picture falls back to the cooked one.
    if (cooker.m_CookerState == EnumCookerState::BURNING && cooker.m_ImageBurning)
        return cooker.m_ImageBurning;
    return cooker.m_ImageCooked;
}

// The ingredient list is cleared before the early return, so a dish without a picture is emptied
// too. The placed pictures are children of the container, and all its children are destroyed.
void EmptyDish(FoodContainer& dish) {
    dish.m_FoodItem.m_Ingredients.clear();
    GameObject* container = dish.m_ContainerImage;
    Engine* engine = Engine::Current();
    if (!container || !engine) return;
    for (size_t i = 0; i < container->childCount(); ++i) engine->scene().Destroy(container->child(i));
}

// Puts raw food on the first station of this kind whose state is NONE; locked, busy and burned
// stations are passed over. With two such stations and the first one cooking, the second takes the
// food. The result is false when no station is free or the order choices lack the ingredient.
bool RawFood(Restaurant& r, EnumFoodItems food, EnumIngredients kind) {
    for (Cooker& cooker : r.m_Cookers) {
        if (cooker.m_EnumIngredient != kind || cooker.m_CookerState != EnumCookerState::NONE) continue;
        if (const Ingredient* raw = order_choices::First(r.m_OrdersChoice, food, kind)) {
            cooker.m_IngredientProperties = *raw;
            r.SetCookerState(cooker, EnumCookerState::UNCOOKED);
            // Restaurant::CookerStates counts this timer up to the cooking time, so a leftover
            // value would shorten the cooking.
            cooker.m_Timer = 0;
            return true;
        }
    }
    return false;
}

// Walks the stations with this click id and stops at the first that hands its food to a dish.
// Otherwise the answer stays Refused, unless burned food was thrown away on the way.
Answer Cookers(Restaurant& r, EnumClickIds clickId) {
    Answer answer = Answer::Refused;
    for (Cooker& cooker : r.m_Cookers) {
        if (cooker.m_CookerMachine != clickId) continue;
        switch (cooker.m_CookerState) {
        case EnumCookerState::COOKED:
        case EnumCookerState::BURNING:
            if (FoodContainer* dish = FirstAcceptingDish(r, cooker.m_IngredientProperties, true,
                                                         EnumFoodItems::NONE, cooker.m_EnumIngredient)) {
                // Must be read before the state is reset, because the state decides which picture
                // is chosen.
                const GameObject* from = FoodOnStation(cooker);
                r.SetCookerState(cooker, EnumCookerState::NONE);
                cooker.m_Timer = 0;
                // Resetting the station changes its state and pictures but leaves its ingredient
                // in place, so it can still be copied here.
                PlaceOnDish(*dish, cooker.m_IngredientProperties, from);
                return Answer::Acted;
            }
            cooker.m_LastClickTime = Now();
            break;
        case EnumCookerState::BURNED:
            // Taps at 10.0 and 10.4 are 0.4 apart and clear the station. Taps at 10.0 and 10.6 do
            // not, but 10.6 is then stored, so another at 10.9 does. Taps made while the food was
            // still cooking are stored too and can count as the first of the pair.
            if (Since(cooker.m_LastClickTime) < kBurnedStationDoubleTap) {
                r.SetCookerState(cooker, EnumCookerState::NONE);
                cooker.m_Timer = 0;
                PlayTrashSound();
                AnimateTrashCan(r);
                answer = Answer::Quiet;
            }
            cooker.m_LastClickTime = Now();
            break;
        default:
            cooker.m_LastClickTime = Now();
            break;
        }
    }
    return answer;
}

bool FoodContainersReady(Restaurant& r, EnumClickIds clickId) {
    for (FoodContainer& dish : r.m_FoodContainersReady) {
        if (dish.m_enumClickId != clickId) continue;
        // Serving is tried before the double tap, so a quick second tap throws away a dish only
        // when no customer takes it.
        if (ServedToCustomer(dish)) {
            EmptyDish(dish);
            return true;
        }
        // Taps at 5.0 and 5.2 empty the dish; with 5.0 and 5.4 the second tap just starts a new
        // window.
        if (Since(dish.m_LastClickTime) < kDishDoubleTap) {
            EmptyDish(dish);
            AnimateTrashCan(r);
            PlayTrashSound();
            return true;
        }
        dish.m_LastClickTime = Now();
    }
    return false;
}

// Uses the last matching ingredient in the order choices, where RawFood uses the first. Nothing
// changes when the ingredient is missing or no dish accepts it.
bool Toppings(Restaurant& r, EnumFoodItems food, EnumIngredients kind) {
    const Ingredient* found = order_choices::Last(r.m_OrdersChoice, food, kind);
    if (!found) return false;
    const Ingredient topping = *found;
    FoodContainer* dish = FirstAcceptingDish(r, topping, false, food, EnumIngredients::NONE);
    if (!dish) return false;
    // The flight starts at the topping's counter picture; if that is null, the topping is placed
    // without one.
    PlaceOnDish(*dish, topping, topping.m_ImgToppingOnCounter);
    return true;
}

bool Drinks(Restaurant& r, FoodContainer& cup, EnumClickIds clickId, EnumFoodItems food,
            EnumIngredients kind) {
    for (DrinkMachine& machine : r.m_DrinkMachines) {
        if (machine.m_DrinkMachine != clickId) continue;
        if (machine.m_MachineState == EnumDrinkMachineState::Idle) {
            // Matched by ingredient kind alone; the tapped food item plays no part in filling.
            if (const Ingredient* drink = order_choices::FirstOfAnyFood(r.m_OrdersChoice, kind)) {
                machine.m_IngredientProperties = *drink;
                machine.m_Timer = 0;
                r.SetDrinkMachineState(machine, EnumDrinkMachineState::Filling);
                return true;
            }
        } else if (machine.m_MachineState == EnumDrinkMachineState::Filled) {
            // A dish carries the drink to the customers; its other fields stay zero. Serving only
            // reads it.
            cup.m_FoodItem.m_Name = food;
            cup.m_FoodItem.m_Ingredients.clear();
            cup.m_FoodItem.m_Ingredients.push_back(machine.m_IngredientProperties);
            // The machine's filled picture stands in as the dish's image during serving, and is
            // removed afterwards so the reused cup keeps no pointer to it.
            cup.m_ContainerImage = machine.m_ImageFilled;
            const bool served = ServedToCustomer(cup);
            cup.m_ContainerImage = nullptr;
            // If nobody takes the drink, the machine stays Filled and can be tapped again. Once
            // served it turns Idle, and Restaurant::DrinkMachineStates then asks for a refill.
            if (served) {
                r.SetDrinkMachineState(machine, EnumDrinkMachineState::Idle);
                return true;
            }
        }
    }
    return false;
}

Answer Handle(FoodContainer& cup, enumInputTypes InputType, EnumClickIds ClickID, EnumFoodItems enumFoodItem,
              EnumIngredients enumIngredient, EnumRestaurantNames restaurantName) {
    UIManager* ui = UIManager::Instance();
    if (!ui) return Answer::Quiet;
    const EnumMenus menu = ui->m_SelectedMenu;
    const bool inPlay = ui->TakesKitchenTaps();

    // Choosing a restaurant happens on a menu, so it is handled before the check that the kitchen
    // takes taps.
    if (InputType == enumInputTypes::MenuRestaurantSelection) {
        if (menu != EnumMenus::ResturantSelection) return Answer::Quiet;
        ui->SelectRestaurant(static_cast<int>(restaurantName));
        return Answer::Acted;
    }
    // Quiet rather than Refused, so a tap outside play does not shake the sprite.
    if (!inPlay) return Answer::Quiet;
    Restaurant* r = ResturantManager::Selected();
    if (!r) return Answer::Quiet;
    switch (InputType) {
    case enumInputTypes::RawFood:
        return Of(RawFood(*r, enumFoodItem, enumIngredient));
    case enumInputTypes::Cookers:
        return Cookers(*r, ClickID);
    case enumInputTypes::FoodContainersReady:
        return Of(FoodContainersReady(*r, ClickID));
    case enumInputTypes::Toppings:
        return Of(Toppings(*r, enumFoodItem, enumIngredient));
    case enumInputTypes::Drinks:
        return Of(Drinks(*r, cup, ClickID, enumFoodItem, enumIngredient));
    default:
        return Answer::Quiet;
    }
}
} // namespace

bool InputManager::InputHandler(enumInputTypes InputType, EnumClickIds ClickID, EnumFoodItems enumFoodItem,
                                EnumIngredients enumIngredient, EnumRestaurantNames restaurantName) {
    const Answer answer = Handle(drinkCup_, InputType, ClickID, enumFoodItem, enumIngredient, restaurantName);
    // Overwritten by the next call, including those Restaurant makes for idle drink machines, so
    // the flag must be read straight after the call it belongs to, as ClickOnSprite::OnTap does.
    lastTapRefused_ = answer == Answer::Refused;
    return answer == Answer::Acted;
}
