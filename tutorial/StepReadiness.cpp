/*
 * Decides from the present state of kitchen and counter whether a step's tap would act. The step's
 * type picks the check, and the ClickOnSprite on the object to tap supplies the ingredient kind,
 * food item or click id to look for. Each check returns at the first match, and the restaurant is
 * only read. The variant for introductions asks for a waiting order first, then runs the same
 * check.
 */
#include "tutorial/StepReadiness.h"

#include "customers/CustomersManager.h"
#include "kitchen/ClickOnSprite.h"
#include "kitchen/DishRule.h"
#include "kitchen/OrderChoices.h"
#include "kitchen/Restaurant.h"

namespace step_readiness {
namespace {
const ClickOnSprite* TargetOf(const TutorialObject& step) {
    return step.m_ObjectToClick ? step.m_ObjectToClick->GetComponent<ClickOnSprite>() : nullptr;
}

// Matches by ingredient kind, so one free station is enough: with the first cooker of the kind
// busy and the second unlocked and in state NONE, the answer is true.
bool FreeStationFor(const Restaurant& r, EnumIngredients kind) {
    for (const Cooker& cooker : r.m_Cookers)
        if (cooker.m_EnumIngredient == kind && !cooker.m_Islocked &&
            cooker.m_CookerState == EnumCookerState::NONE)
            return true;
    return false;
}

bool DishTakesTopping(const Restaurant& r, EnumFoodItems food, EnumIngredients kind) {
    // Without an entry for this food and kind among the order choices there is no topping to offer
    // a dish, and the step waits.
    const Ingredient* topping = order_choices::Last(r.m_OrdersChoice, food, kind);
    return topping && AcceptingDish(r, *topping, false, food, EnumIngredients::NONE) >= 0;
}

bool StationFoodHasADish(const Restaurant& r, EnumClickIds id) {
    for (const Cooker& cooker : r.m_Cookers) {
        if (cooker.m_CookerMachine != id) continue;
        // Burning food still counts as ready, but burnt food does not.
        const bool ready = cooker.m_CookerState == EnumCookerState::COOKED ||
                           cooker.m_CookerState == EnumCookerState::BURNING;
        // A cooker whose food no dish accepts does not end the search; a later one with the same
        // click id may still fit.
        if (ready && AcceptingDish(r, cooker.m_IngredientProperties, true, EnumFoodItems::NONE,
                                   cooker.m_EnumIngredient) >= 0)
            return true;
    }
    return false;
}

bool FullMachineWanted(const Restaurant& r, EnumClickIds id, const CustomersManager* customers) {
    for (const DrinkMachine& machine : r.m_DrinkMachines)
        if (machine.m_DrinkMachine == id && machine.m_MachineState == EnumDrinkMachineState::Filled &&
            customers && customers->WaitingOrderWants(machine.m_EnumIngredient))
            return true;
    return false;
}

bool DishServesSomebody(const Restaurant& r, EnumClickIds id, const CustomersManager* customers) {
    for (const FoodContainer& dish : r.m_FoodContainersReady) {
        int item = -1;
        // An empty dish is passed over before any customer is looked for. The call needs `item`,
        // but its value is not used here.
        if (dish.m_enumClickId == id && !dish.m_FoodItem.m_Ingredients.empty() && customers &&
            customers->CustomerToServe(dish.m_FoodItem, item))
            return true;
    }
    return false;
}
} // namespace

bool CanBeDone(const Restaurant& r, const TutorialObject& step) {
    const ClickOnSprite* target = TargetOf(step);
    if (!target) return true; // nothing to check it against: it shows as authored
    const CustomersManager* customers = CustomersManager::Instance();
    switch (step.m_Type) {
    case enumInputTypes::RawFood:
        return FreeStationFor(r, target->m_EnumIngredientType);
    case enumInputTypes::Toppings:
        return DishTakesTopping(r, target->m_FoodItemType, target->m_EnumIngredientType);
    case enumInputTypes::Cookers:
        return StationFoodHasADish(r, target->m_EnumClickID);
    case enumInputTypes::Drinks:
        return FullMachineWanted(r, target->m_EnumClickID, customers);
    case enumInputTypes::FoodContainersReady:
        return DishServesSomebody(r, target->m_EnumClickID, customers);
    default:
        return true;
    }
}

bool CanBeDoneForAnOrder(const Restaurant& r, const TutorialObject& step) {
    const ClickOnSprite* target = TargetOf(step);
    const CustomersManager* customers = CustomersManager::Instance();
    // A step without a target skips the order check and counts as ready; one with a target but no
    // customers manager does not.
    if (target && !(customers && customers->WaitingOrderWants(target->m_EnumIngredientType))) return false;
    return CanBeDone(r, step);
}
} // namespace step_readiness
