// Value records of the kitchen (copied on assignment, lists included) and the shared objects held in a
// restaurant's lists (a dish, a cooking station, a drink machine, an upgrade row). No record sets a field in
// a constructor: what is not authored starts at zero.
#pragma once

#include "kitchen/KitchenEnums.h"
#include "platform/GameObject.h"

#include <string>
#include <vector>

struct Ingredient {
    EnumIngredients m_Ingredient{};
    float m_TimeToCook = 0;
    GameObject* m_ImgFoodItem = nullptr; // picture template, copied when placed
    bool m_MustToHave = false;
    int32_t m_ID = 0; // slot number within the food item
    float m_TimeToBurnOrMelt = 0;
    EnumFoodItems m_BelongsToFood{};
    GameObject* m_ImgToppingOnCounter = nullptr;

    SO_FIELDS(m_Ingredient, m_TimeToCook, m_ImgFoodItem, m_MustToHave, m_ID, m_TimeToBurnOrMelt,
              m_BelongsToFood, m_ImgToppingOnCounter)
};

struct FoodItem {
    EnumFoodItems m_Name{};
    std::vector<Ingredient> m_Ingredients;
    GameObject* m_FoodRelatedObjectsInUI = nullptr;

    SO_FIELDS(m_Name, m_Ingredients, m_FoodRelatedObjectsInUI)
};

struct Order {
    std::vector<FoodItem> m_FoodItems;

    SO_FIELDS(m_FoodItems)
};

struct OpeningIngredient {
    EnumIngredients m_OpeningIngredient{};

    SO_FIELDS(m_OpeningIngredient)
};

struct FoodItemsAndIngredients {
    std::vector<EnumFoodItems> m_FoodItems;
    std::vector<EnumIngredients> m_Ingredients;

    SO_FIELDS(m_FoodItems, m_Ingredients)
};

struct Upgrades {
    int32_t UpgradeUIIndexID = 0;
    std::string image; // the row's picture
    int32_t Price = 0;
    enumInputTypes m_UpgradeType{};
    EnumUpgradeID UpgradeID{};

    SO_FIELDS(UpgradeUIIndexID, image, Price, m_UpgradeType, UpgradeID)
};

// A dish on the counter: assembles one food item and is served by tapping it.
struct FoodContainer {
    FoodItem m_FoodItem;
    GameObject* m_ContainerImage = nullptr;
    bool m_Islocked = false;
    Vec3 m_Position;
    Vec3 m_Scale;
    EnumClickIds m_enumClickId{};
    std::vector<OpeningIngredient> m_OpeningIngredientList;
    float m_LastClickTime = 0;
    EnumUpgradeID m_UpgradeID{};

    SO_FIELDS(m_FoodItem, m_ContainerImage, m_Islocked, m_Position, m_Scale, m_enumClickId,
              m_OpeningIngredientList, m_LastClickTime, m_UpgradeID)
};

// A cooking station.
struct Cooker {
    Ingredient m_IngredientProperties;
    GameObject* m_ImageIdle = nullptr;
    GameObject* m_ImageUnCooked = nullptr;
    GameObject* m_ImageCooked = nullptr;
    GameObject* m_ImageBurning = nullptr;
    GameObject* m_ImageBurned = nullptr;
    GameObject* m_ImageTimer = nullptr;
    GameObject* m_ImageBurningTimer = nullptr;
    GameObject* m_ImageLock = nullptr;
    bool m_Islocked = false;
    float m_Timer = 0;
    Vec3 m_Position;
    Vec3 m_Scale;
    EnumCookerState m_CookerState{};
    EnumClickIds m_CookerMachine{};
    EnumIngredients m_EnumIngredient{};
    float m_LastClickTime = 0;
    bool m_IsAutoCook = false;
    EnumUpgradeID m_UpgradeID{};

    SO_FIELDS(m_IngredientProperties, m_ImageIdle, m_ImageUnCooked, m_ImageCooked, m_ImageBurning,
              m_ImageBurned, m_ImageTimer, m_ImageBurningTimer, m_ImageLock, m_Islocked, m_Timer, m_Position,
              m_Scale, m_CookerState, m_CookerMachine, m_EnumIngredient, m_LastClickTime, m_IsAutoCook,
              m_UpgradeID)
};

struct DrinkMachine {
    Ingredient m_IngredientProperties;
    GameObject* m_ImageIdle = nullptr;
    GameObject* m_ImageFilling = nullptr;
    GameObject* m_ImageFilled = nullptr;
    GameObject* m_ImageTimer = nullptr;
    GameObject* m_ImageLock = nullptr;
    bool m_Islocked = false;
    float m_Timer = 0;
    Vec3 m_Position;
    Vec3 m_Scale;
    EnumDrinkMachineState m_MachineState{};
    EnumClickIds m_DrinkMachine{};
    EnumIngredients m_EnumIngredient{};
    EnumUpgradeID m_UpgradeID{};

    SO_FIELDS(m_IngredientProperties, m_ImageIdle, m_ImageFilling, m_ImageFilled, m_ImageTimer, m_ImageLock,
              m_Islocked, m_Timer, m_Position, m_Scale, m_MachineState, m_DrinkMachine, m_EnumIngredient,
              m_UpgradeID)
};

// One row of the upgrades screen.
struct UpgradeUI {
    int32_t UpgradeIndexID = 0;
    GameObject* m_PackageContetnobj = nullptr;
    GameObject* ImgUpgradeItem = nullptr;
    GameObject* Price = nullptr;
    GameObject* MaximumUpgraded = nullptr;

    SO_FIELDS(UpgradeIndexID, m_PackageContetnobj, ImgUpgradeItem, Price, MaximumUpgraded)
};
