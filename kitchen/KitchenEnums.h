// The kitchen's vocabulary: restaurants, food items, ingredients, clickable sprites, station
// states, kinds of tap and upgrade groups. The names of EnumRestaurantNames and EnumUpgradeID
// members are part of the stored keys, so they are spelled exactly as declared.
#pragma once

#include "platform/Enum.h"

// Gives the kitchen its enumerations, each written as a list of name and number pairs that SO_ENUM
// turns into a type. Keeping the pairs in one macro lets the type and its member names come from
// the same list, which EnumName relies on when Restaurant.cpp builds storage keys. The numbers are
// written out, so a new member can be added at the end without moving the others. The same word
// may have different numbers in different lists: DONUT is 0 as a restaurant, 4 as a food item and
// 11 as an ingredient, so values must not be cast from one enumeration to another.
#define SO_ENUM_RESTAURANT_NAMES(X) X(DONUT, 0) X(STEAK, 1) X(ICECREAM, 2) X(BURGER, 3) X(NONE, 4)
// Handle casts this value to int for SelectRestaurant, so the numbers matter as well as the names:
// BURGER is passed on as 3. Record fields written with {} start at the member numbered 0, which is
// not the empty choice in every list. An unset food item is BURGER and an unset ingredient is BUN,
// while their NONE members are 8 and 21. An unset cooker or drink machine state is LOCKED, so a
// station stays closed until a state is set. NONE is not the end of the ingredients either:
// numbers 22 to 26 follow it, so it can't serve as a limit.
SO_ENUM(EnumRestaurantNames, SO_ENUM_RESTAURANT_NAMES)

// clang-format off
#define SO_ENUM_FOOD_ITEMS(X)                                                                                \
    X(BURGER, 0)                                                                                             \
    X(DRINK, 1) X(FRIES, 2) X(STEAK, 3) X(DONUT, 4) X(WAFER, 5) X(CONE_ICECREAM, 6) X(SCOOP_ICECREAM, 7)     \
        X(NONE, 8)
// clang-format on
SO_ENUM(EnumFoodItems, SO_ENUM_FOOD_ITEMS)

// clang-format off
#define SO_ENUM_INGREDIENTS(X)                                                                               \
    X(BUN, 0)                                                                                                \
    X(PATTY, 1) X(SALAD, 2) X(CHEEZ, 3) X(FRIES, 4) X(DRINK, 5) X(MEAT, 6) X(TOMATO, 7) X(PARLSLEY, 8)       \
        X(YELLOW_SAUSE, 9) X(BLACK_SAUSE, 10) X(DONUT, 11) X(DONUT_CHOCLATE_TOP, 12)                         \
            X(DONUT_STRAWBERRY_TOP, 13) X(WAFER, 14) X(VANILA_FLAVOUR, 15) X(CHOCLATE_FLAVOUR, 16)           \
                X(STRAWBERRY_FLAVOUR, 17) X(CHOCO_TOP, 18) X(YELLOW_TOP, 19) X(WAFER_STRAWBERRY_TOP, 20)     \
                    X(NONE, 21) X(CONE_CANDY, 22) X(SCOOP_CUP, 23) X(DONUT_LEMON_TOP, 24)                    \
                        X(WAFER_CREAM_TOP, 25) X(WAFER_CAREMAL_TOP, 26)
// clang-format on
SO_ENUM(EnumIngredients, SO_ENUM_INGREDIENTS)

#define SO_ENUM_COOKER_STATE(X) X(LOCKED, 0) X(NONE, 1) X(UNCOOKED, 2) X(COOKED, 3) X(BURNING, 4) X(BURNED, 5)
SO_ENUM(EnumCookerState, SO_ENUM_COOKER_STATE)

#define SO_ENUM_DRINK_MACHINE_STATE(X) X(LOCKED, 0) X(Idle, 1) X(Filling, 2) X(Filled, 3)
SO_ENUM(EnumDrinkMachineState, SO_ENUM_DRINK_MACHINE_STATE)

// clang-format off
#define SO_ENUM_INPUT_TYPES(X)                                                                               \
    X(None, 0)                                                                                               \
    X(RawFood, 1) X(Cookers, 2) X(FoodContainersReady, 3) X(Toppings, 4) X(Drinks, 5)                        \
        X(MenuRestaurantSelection, 6)
// clang-format on
SO_ENUM(enumInputTypes, SO_ENUM_INPUT_TYPES)

// clang-format off
#define SO_ENUM_UPGRADE_ID(X)                                                                                \
    X(None, 0)                                                                                               \
    X(DonutCooker, 1) X(DonutDish, 2) X(WaffleCooker, 3) X(WaffleDish, 4) X(SteakCooker, 5) X(SteakDish, 6)  \
        X(Drinks, 7) X(BurgerPattyCooker, 8) X(BurgerDish, 9) X(IcecreamDish, 10) X(ConeDish, 11)
// clang-format on
SO_ENUM(EnumUpgradeID, SO_ENUM_UPGRADE_ID)

// clang-format off
#define SO_ENUM_CLICK_IDS(X)                                                                                 \
    X(DonutRaw, 0)                                                                                           \
    X(DonutInMachine1, 1) X(DonutInMachine2, 2) X(DonutInMachine3, 3) X(WaffleInMachine3, 4)                 \
        X(DonutStrawberryTop, 5) X(DonutChocolateTop, 6) X(DonutDish1, 7) X(DonutDish2, 8) X(WaffleRaw, 9)   \
            X(WaffleInMachine1, 10) X(WaffleInMachine2, 11) X(WaffleStrawberryTop, 12) X(WaffleDish1, 13) X( \
                WaffleDish2, 14) X(SteakDish1, 15) X(SteakDish2, 16) X(SteakDish3, 17) X(SteakDish4, 18)     \
                X(SteakYellowSauceTop,                                                                       \
                  19) X(SteakBlackSauceTop, 20) X(SteakVeggieTop, 21) X(SteakTomattoTop, 22) X(SteakRaw, 23) \
                    X(SteakMachine1, 24) X(SteakMachine2, 25) X(SteakMachine3, 26) X(SteakMachine4, 27)      \
                        X(DrinkMachine1, 28) X(DrinkMachine2, 29) X(DrinkMachine3, 30) X(BurgerDish1, 31)    \
                            X(BurgerDish2, 32) X(BurgerDish3, 33) X(BurgerDish4, 34) X(BurgerTomatoTop, 35)  \
                                X(BurgerCheezTop, 36) X(BurgerSaladTop, 37) X(BurgerRawPatty, 38)            \
                                    X(BurgerFriesTop, 39) X(BurgerBunTop, 40) X(BurgerPattyMachine1, 41)     \
                                        X(BurgerPattyMachine2, 42) X(BurgerPattyMachine3, 43)                \
                                            X(BurgerPattyMachine4, 44) X(FriesDish1, 45) X(FriesDish2, 46)   \
                                                X(IceCreamScoopDish1, 47) X(IceCreamScoopDish2, 48)          \
                                                    X(IceCreamScoopDish3, 49) X(IceCreamScoopDish4,          \
                                                                                50) X(IceCreamConeDish1, 51) \
                                                        X(IceCreamConeDish2, 52) X(IceCreamConeDish3, 53) X( \
                                                            IceCreamConeDish4, 54) X(IceCreamCandyTop, 55)   \
                                                            X(IceCreamChocoTop, 56) X(IceCreamYellowTop, 57) \
                                                                X(IceCreamChocolateScoopTop, 58) X(          \
                                                                    IceCreamBerryScoopTop,                   \
                                                                    59) X(IceCreamStrawberryScoopTop, 60)    \
                                                                    X(IceCreamChocolateConeMachine1,         \
                                                                      61) X(IceCreamVanilaConeMachine2, 62)  \
                                                                        X(ScoopCupTop, 63) X(DonutDish3, 64) \
                                                                            X(DonutLemonTop,                 \
                                                                              65) X(WaffleDish3, 66)         \
                                                                                X(WaffleCreamTop, 67)        \
                                                                                    X(WaffleCaremalTop, 68)
// clang-format on
SO_ENUM(EnumClickIds, SO_ENUM_CLICK_IDS)
