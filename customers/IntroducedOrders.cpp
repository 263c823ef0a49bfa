#include "customers/IntroducedOrders.h"

#include <algorithm>
#include <functional>

namespace introduced_orders {

bool Holds(const FoodItem& item, EnumIngredients kind) {
    for (const Ingredient& ing : item.m_Ingredients)
        if (ing.m_Ingredient == kind) return true;
    return false;
}

int Feature(std::vector<FoodItem>& order, const std::vector<FoodItem>& choices, EnumIngredients kind) {
    if (order.empty()) return -1;
    auto choice =
        std::find_if(choices.begin(), choices.end(), [kind](const FoodItem& c) { return Holds(c, kind); });
    if (choice == choices.end()) return -1;
    // The item to change: the first of the choice's name, else the last one.
    int target = static_cast<int>(order.size()) - 1;
    for (size_t j = 0; j < order.size(); ++j)
        if (order[j].m_Name == choice->m_Name) {
            target = static_cast<int>(j);
            break;
        }
    FoodItem& item = order[static_cast<size_t>(target)];
    const bool sameFood = item.m_Name == choice->m_Name;
    std::vector<Ingredient> had(item.m_Ingredients.begin(), item.m_Ingredients.end());
    auto hadKind = [&had, sameFood](EnumIngredients k) {
        return sameFood &&
               std::any_of(had.begin(), had.end(), [k](const Ingredient& i) { return i.m_Ingredient == k; });
    };
    // Slots are taken by the introduced kind first, then by what the item had, then by the first
    // must-have ingredient of each slot still empty; the item lists them in the choice's order.
    const std::vector<Ingredient>& offered = choice->m_Ingredients;
    std::vector<bool> keep(offered.size(), false);
    std::vector<int32_t> taken;
    auto take = [&](const std::function<bool(const Ingredient&)>& wanted) {
        for (size_t i = 0; i < offered.size(); ++i) {
            if (keep[i] || !wanted(offered[i])) continue;
            if (std::find(taken.begin(), taken.end(), offered[i].m_ID) != taken.end()) continue;
            taken.push_back(offered[i].m_ID);
            keep[i] = true;
        }
    };
    take([kind](const Ingredient& i) { return i.m_Ingredient == kind; });
    take([&hadKind](const Ingredient& i) { return hadKind(i.m_Ingredient); });
    take([](const Ingredient& i) { return i.m_MustToHave; });
    std::vector<Ingredient> kept;
    for (size_t i = 0; i < offered.size(); ++i)
        if (keep[i]) kept.push_back(offered[i]);
    item.m_Name = choice->m_Name;
    item.m_Ingredients.assign(kept.begin(), kept.end());
    return target;
}

} // namespace introduced_orders
