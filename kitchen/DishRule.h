// The dish rule: which dish an incoming ingredient lands on. The kitchen's taps apply it; the
// autoplay bot asks it before it taps, so both always agree.
#pragma once

#include "kitchen/KitchenEnums.h"

class Restaurant;
struct Ingredient;

// The index of the first dish, in list order, that takes `incoming`, or -1. The cooked-food variant
// (a station's food, whose kind is `stationKind`) matches the dish by the ingredient's food item
// and also refuses a kind already on the dish; the topping variant matches by the tapped food.
int AcceptingDish(const Restaurant& r, const Ingredient& incoming, bool cookedFood, EnumFoodItems tappedFood,
                  EnumIngredients stationKind);
