// Searches of a restaurant's order choices. Food items and their ingredients are walked in list
// order; the first match wins unless the name says otherwise.
#pragma once

#include "kitchen/KitchenTypes.h"

namespace order_choices {

// The first ingredient of kind `kind` among the food items named `food`.
inline const Ingredient* First(const Order& choices, EnumFoodItems food, EnumIngredients kind) {
    for (const FoodItem& item : choices.m_FoodItems)
        if (item.m_Name == food)
            for (const Ingredient& ing : item.m_Ingredients)
                if (ing.m_Ingredient == kind) return &ing;
    return nullptr;
}

// The first ingredient of kind `kind` under any food item.
inline const Ingredient* FirstOfAnyFood(const Order& choices, EnumIngredients kind) {
    for (const FoodItem& item : choices.m_FoodItems)
        for (const Ingredient& ing : item.m_Ingredients)
            if (ing.m_Ingredient == kind) return &ing;
    return nullptr;
}

// The last ingredient of kind `kind` among the food items named `food` (a later match replaces
// an earlier one).
inline const Ingredient* Last(const Order& choices, EnumFoodItems food, EnumIngredients kind) {
    const Ingredient* found = nullptr;
    for (const FoodItem& item : choices.m_FoodItems)
        if (item.m_Name == food)
            for (const Ingredient& ing : item.m_Ingredients)
                if (ing.m_Ingredient == kind) found = &ing;
    return found;
}

} // namespace order_choices
