// The rule book of every tap on a kitchen sprite, applied to the selected restaurant.
#pragma once

#include "kitchen/KitchenTypes.h"
#include "platform/Component.h"

class InputManager : public Component {
    SO_COMPONENT(InputManager)
public:
    SO_OPERATIONS(LastTapRefused)
    static InputManager* Instance();

    template <class V>
    void Reflect(V&) {}

    // Applies the rule for InputType; true when the tap did something (the caller gives feedback).
    bool InputHandler(enumInputTypes InputType, EnumClickIds ClickID, EnumFoodItems enumFoodItem,
                      EnumIngredients enumIngredient, EnumRestaurantNames restaurantName);
    // True when the last InputHandler call was a kitchen tap that could do nothing (no free station,
    // no dish that takes it, nobody who wants it): the tapped sprite answers with a refusal.
    bool LastTapRefused() const { return lastTapRefused_; }

private:
    bool lastTapRefused_ = false;
    // The dish that carries a drink to the customers, kept with its list's room from one drink to
    // the next.
    FoodContainer drinkCup_;
};
