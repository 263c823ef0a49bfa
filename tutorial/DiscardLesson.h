// The one lesson of throwing food away, taught once per restaurant: the first time food burns on
// a station or a dish holds what no waiting order wants, a step points at it and says that a
// double tap throws it away.
#pragma once

#include "kitchen/KitchenEnums.h"
#include "platform/GameObject.h"

#include <string>

class Restaurant;

namespace discard_lesson {
// The stored lesson's name after the restaurant's ("DONUTDiscardShown").
inline constexpr const char kStoredName[] = "DiscardShown";

// What the lesson points at now: the sprite of a station holding burnt food (type Cookers), else
// the sprite of a dish holding what no customer waiting at the counter wants (type
// FoodContainersReady, only while somebody waits); nullptr when there is neither. `kind` is the
// burnt food's kind.
GameObject* Target(Restaurant& r, enumInputTypes& type, EnumIngredients& kind);
// The caption for the target: which double tap throws what away.
std::string Caption(enumInputTypes type, EnumIngredients kind);
} // namespace discard_lesson
