// The things a player presses, in order, to go from the restaurant selection into level 1 of a
// restaurant: the shop's sprite, the strip's first level, the target dialog's Play button. The
// test of keys and pads and the keys-only script recorded by record_keys_script go this way.
#pragma once

#include "kitchen/KitchenEnums.h"

#include <string>

struct WayIntoLevelOne {
    std::string shop, level, play; // scene paths

    explicit WayIntoLevelOne(EnumRestaurantNames name)
        : shop(std::string("RestaurantSelectionSprites/") + ShopSprite(name)),
          level("Canvas/LevelSelectionMenu/LevelsPanel/Strip/Page1/Level1"),
          play("Canvas/PnlDialoguesBoxesLevelStart/DlgLevelTarget/Play") {}

private:
    static const char* ShopSprite(EnumRestaurantNames name) {
        switch (name) {
        case EnumRestaurantNames::DONUT:
            return "Donut";
        case EnumRestaurantNames::STEAK:
            return "Steak";
        case EnumRestaurantNames::ICECREAM:
            return "Icecream";
        default:
            return "Burger";
        }
    }
};
