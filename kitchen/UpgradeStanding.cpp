/*
 * Turns a station, dish or drink machine into its display name, with the overload chosen by
 * argument type and the text passed through texts::Tr.
 */
#include "kitchen/UpgradeStanding.h"

#include "platform/Texts.h"

namespace upgrade_standing {

std::string NameOf(const Cooker& cooker) {
    // Only the ingredient decides, so a locked cooker is named like an open one.
    switch (cooker.m_EnumIngredient) {
    case EnumIngredients::DONUT:
        return texts::Tr("Donut fryer");
    case EnumIngredients::WAFER:
        return texts::Tr("Waffle iron");
    case EnumIngredients::MEAT:
        return texts::Tr("Grill");
    case EnumIngredients::CHOCLATE_FLAVOUR:
        return texts::Tr("Chocolate machine");
    case EnumIngredients::VANILA_FLAVOUR:
        return texts::Tr("Vanilla machine");
    case EnumIngredients::STRAWBERRY_FLAVOUR:
        return texts::Tr("Strawberry machine");
    case EnumIngredients::PATTY:
        return texts::Tr("Patty grill");
    case EnumIngredients::FRIES:
        return texts::Tr("Fryer");
    // An ingredient without its own case falls back to this general name.
    default:
        return texts::Tr("Station");
    }
}

std::string NameOf(const FoodContainer& dish) {
    // Dishes go by their food item, an enum separate from the ingredients: WAFER gives "Waffle
    // iron" for a cooker but "Waffle plate" here.
    switch (dish.m_FoodItem.m_Name) {
    case EnumFoodItems::DONUT:
        return texts::Tr("Donut plate");
    case EnumFoodItems::WAFER:
        return texts::Tr("Waffle plate");
    case EnumFoodItems::STEAK:
        return texts::Tr("Steak plate");
    case EnumFoodItems::CONE_ICECREAM:
        return texts::Tr("Cone stand");
    case EnumFoodItems::SCOOP_ICECREAM:
        return texts::Tr("Cup tray");
    case EnumFoodItems::BURGER:
        return texts::Tr("Burger plate");
    case EnumFoodItems::FRIES:
        return texts::Tr("Fries tray");
    default:
        return texts::Tr("Dish");
    }
}

// The parameter only selects the overload, as all machines share one name.
std::string NameOf(const DrinkMachine&) { return texts::Tr("Drink machine"); }

} // namespace upgrade_standing
