// Value records of the kitchen (copied on assignment; records holding lists share them) and the
// shared objects held in a restaurant's lists (a dish, a cooking station, a drink machine, an
// upgrade row). No record sets a field in a constructor: what is not authored starts at zero.
#pragma once

#include "kitchen/KitchenEnums.h"
#include "platform/GameObject.h"
#include "platform/SharedList.h"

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

    template <class V>
    void Reflect(V& v) {
        v("m_Ingredient", m_Ingredient);
        v("m_TimeToCook", m_TimeToCook);
        v("m_ImgFoodItem", m_ImgFoodItem);
        v("m_MustToHave", m_MustToHave);
        v("m_ID", m_ID);
        v("m_TimeToBurnOrMelt", m_TimeToBurnOrMelt);
        v("m_BelongsToFood", m_BelongsToFood);
        v("m_ImgToppingOnCounter", m_ImgToppingOnCounter);
    }
};

struct FoodItem {
    EnumFoodItems m_Name{};
    SharedList<Ingredient> m_Ingredients;
    GameObject* m_FoodRelatedObjectsInUI = nullptr;

    template <class V>
    void Reflect(V& v) {
        v("m_Name", m_Name);
        v("m_Ingredients", m_Ingredients);
        v("m_FoodRelatedObjectsInUI", m_FoodRelatedObjectsInUI);
    }
};

struct Order {
    SharedList<FoodItem> m_FoodItems;

    template <class V>
    void Reflect(V& v) {
        v("m_FoodItems", m_FoodItems);
    }
};

struct OpeningIngredient {
    EnumIngredients m_OpeningIngredient{};

    template <class V>
    void Reflect(V& v) {
        v("m_OpeningIngredient", m_OpeningIngredient);
    }
};

struct FoodItemsAndIngredients {
    SharedList<EnumFoodItems> m_FoodItems;
    SharedList<EnumIngredients> m_Ingredients;

    template <class V>
    void Reflect(V& v) {
        v("m_FoodItems", m_FoodItems);
        v("m_Ingredients", m_Ingredients);
    }
};

struct Upgrades {
    int32_t UpgradeUIIndexID = 0;
    std::string image; // the row's picture
    int32_t Price = 0;
    enumInputTypes m_UpgradeType{};
    EnumUpgradeID UpgradeID{};

    template <class V>
    void Reflect(V& v) {
        v("UpgradeUIIndexID", UpgradeUIIndexID);
        v("image", image);
        v("Price", Price);
        v("m_UpgradeType", m_UpgradeType);
        v("UpgradeID", UpgradeID);
    }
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

    template <class V>
    void Reflect(V& v) {
        v("m_FoodItem", m_FoodItem);
        v("m_ContainerImage", m_ContainerImage);
        v("m_Islocked", m_Islocked);
        v("m_Position", m_Position);
        v("m_Scale", m_Scale);
        v("m_enumClickId", m_enumClickId);
        v("m_OpeningIngredientList", m_OpeningIngredientList);
        v("m_LastClickTime", m_LastClickTime);
        v("m_UpgradeID", m_UpgradeID);
    }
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

    template <class V>
    void Reflect(V& v) {
        v("m_IngredientProperties", m_IngredientProperties);
        v("m_ImageIdle", m_ImageIdle);
        v("m_ImageUnCooked", m_ImageUnCooked);
        v("m_ImageCooked", m_ImageCooked);
        v("m_ImageBurning", m_ImageBurning);
        v("m_ImageBurned", m_ImageBurned);
        v("m_ImageTimer", m_ImageTimer);
        v("m_ImageBurningTimer", m_ImageBurningTimer);
        v("m_ImageLock", m_ImageLock);
        v("m_Islocked", m_Islocked);
        v("m_Timer", m_Timer);
        v("m_Position", m_Position);
        v("m_Scale", m_Scale);
        v("m_CookerState", m_CookerState);
        v("m_CookerMachine", m_CookerMachine);
        v("m_EnumIngredient", m_EnumIngredient);
        v("m_LastClickTime", m_LastClickTime);
        v("m_IsAutoCook", m_IsAutoCook);
        v("m_UpgradeID", m_UpgradeID);
    }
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

    template <class V>
    void Reflect(V& v) {
        v("m_IngredientProperties", m_IngredientProperties);
        v("m_ImageIdle", m_ImageIdle);
        v("m_ImageFilling", m_ImageFilling);
        v("m_ImageFilled", m_ImageFilled);
        v("m_ImageTimer", m_ImageTimer);
        v("m_ImageLock", m_ImageLock);
        v("m_Islocked", m_Islocked);
        v("m_Timer", m_Timer);
        v("m_Position", m_Position);
        v("m_Scale", m_Scale);
        v("m_MachineState", m_MachineState);
        v("m_DrinkMachine", m_DrinkMachine);
        v("m_EnumIngredient", m_EnumIngredient);
        v("m_UpgradeID", m_UpgradeID);
    }
};

// One row of the upgrades screen.
struct UpgradeUI {
    int32_t UpgradeIndexID = 0;
    GameObject* m_PackageContetnobj = nullptr;
    GameObject* ImgUpgradeItem = nullptr;
    GameObject* Price = nullptr;
    GameObject* MaximumUpgraded = nullptr;

    template <class V>
    void Reflect(V& v) {
        v("UpgradeIndexID", UpgradeIndexID);
        v("m_PackageContetnobj", m_PackageContetnobj);
        v("ImgUpgradeItem", ImgUpgradeItem);
        v("Price", Price);
        v("MaximumUpgraded", MaximumUpgraded);
    }
};
