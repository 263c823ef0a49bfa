// What a level introduces is ordered on it: the first random order of the level that lacks an
// introduced ingredient is changed to hold it, without drawing from the random source, so that the
// orders after it stay as they would be.
#pragma once

#include "kitchen/KitchenTypes.h"

#include <vector>

namespace introduced_orders {
bool Holds(const FoodItem& item, EnumIngredients kind);
// Makes the order hold `kind`, from the first choice that offers it: an item of the same name
// becomes that choice's ingredients it already had (one per slot) with `kind` in its slot;
// without one, the last item becomes the choice's must-have ingredients with `kind`. Returns the
// index of the item changed, or -1 when no choice offers the kind or the order is empty.
int Feature(std::vector<FoodItem>& order, const std::vector<FoodItem>& choices, EnumIngredients kind);
} // namespace introduced_orders
