// Introductions of new food: on the level where a restaurant first offers a food, topping or
// drink, a short guided step points at it and says what it is for; a kind of station seen there
// for the first time gets a step of its own once its food is ready.
#pragma once

#include "customers/Level.h"
#include "kitchen/KitchenTypes.h"

#include <string>
#include <vector>

namespace introductions {
// The ingredient kinds a level offers, in the order of the choices: the choices left once the
// level has taken out the first choice of each listed food item and then the first of each
// listed ingredient, as the level itself does.
std::vector<EnumIngredients> Offered(const Order& choices, const FoodItemsAndIngredients& excluded);
// The kinds that level index n offers and no earlier level of the list does.
std::vector<EnumIngredients> FirstOffered(const Order& choices, const std::vector<Level>& levels, size_t n);
// How a player calls the kind ("lemon glaze").
std::string Name(EnumIngredients kind);
// The step's caption for a kind tapped as the given kind of sprite.
std::string Caption(EnumIngredients kind, enumInputTypes tappedAs);
// The caption of a station's own step, shown when the station of this kind (a cooker or a drink
// machine, `station`) holds its food ready: which station to tap and what the tap does.
std::string StationCaption(EnumIngredients kind, enumInputTypes station);
} // namespace introductions
