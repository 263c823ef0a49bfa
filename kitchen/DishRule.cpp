/*
 * Walks the ready dishes in list order and returns the first that passes every test, without
 * changing the restaurant.
 */
#include "kitchen/DishRule.h"

#include "kitchen/Restaurant.h"

int AcceptingDish(const Restaurant& r, const Ingredient& incoming, bool cookedFood, EnumFoodItems tappedFood,
                  EnumIngredients stationKind) {
    const EnumFoodItems wanted = cookedFood ? incoming.m_BelongsToFood : tappedFood;
    for (size_t d = 0; d < r.m_FoodContainersReady.size(); ++d) {
        const FoodContainer& dish = r.m_FoodContainersReady[d];
        if (dish.m_Islocked || dish.m_FoodItem.m_Name != wanted) continue;
        bool taken = false, holdsMustHave = false;
        for (const Ingredient& on : dish.m_FoodItem.m_Ingredients) {
            if (on.m_ID == incoming.m_ID || (cookedFood && on.m_Ingredient == stationKind)) taken = true;
            if (on.m_MustToHave) holdsMustHave = true;
        }
        // A dish holding no must-have ingredient, an empty one included, can only take an
        // ingredient that is itself a must-have.
        if (taken || !(holdsMustHave || incoming.m_MustToHave)) continue;
        const auto& opening = dish.m_OpeningIngredientList;
        const size_t n = dish.m_FoodItem.m_Ingredients.size();
        // The number of ingredients already on the dish picks the opening entry: with two entries,
        // a dish holding one takes only opening[1], and from two onward the order is free.
        if (n < opening.size() && opening[n].m_OpeningIngredient != incoming.m_Ingredient) continue;
        return static_cast<int>(d);
    }
    return -1;
}
