#include "kitchen/UpgradeStanding.h"

namespace upgrade_standing {

std::string NameOf(const Cooker& cooker) {
    switch (cooker.m_EnumIngredient) {
    case EnumIngredients::DONUT:
        return "Donut fryer";
    case EnumIngredients::WAFER:
        return "Waffle iron";
    case EnumIngredients::MEAT:
        return "Grill";
    case EnumIngredients::CHOCLATE_FLAVOUR:
        return "Chocolate machine";
    case EnumIngredients::VANILA_FLAVOUR:
        return "Vanilla machine";
    case EnumIngredients::STRAWBERRY_FLAVOUR:
        return "Strawberry machine";
    case EnumIngredients::PATTY:
        return "Patty grill";
    case EnumIngredients::FRIES:
        return "Fryer";
    default:
        return "Station";
    }
}

std::string NameOf(const FoodContainer& dish) {
    switch (dish.m_FoodItem.m_Name) {
    case EnumFoodItems::DONUT:
        return "Donut plate";
    case EnumFoodItems::WAFER:
        return "Waffle plate";
    case EnumFoodItems::STEAK:
        return "Steak plate";
    case EnumFoodItems::CONE_ICECREAM:
        return "Cone stand";
    case EnumFoodItems::SCOOP_ICECREAM:
        return "Cup tray";
    case EnumFoodItems::BURGER:
        return "Burger plate";
    case EnumFoodItems::FRIES:
        return "Fries tray";
    default:
        return "Dish";
    }
}

std::string NameOf(const DrinkMachine&) { return "Drink machine"; }

} // namespace upgrade_standing
