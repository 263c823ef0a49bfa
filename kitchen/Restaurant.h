// One restaurant's kitchen: its order choices, levels, dishes, cooking stations, drink machines,
// upgrade offers and trash can. While play runs it advances every station and machine through
// their states on each frame tick and keeps their pictures in step.
#pragma once

#include "customers/Level.h"
#include "kitchen/KitchenTypes.h"
#include "kitchen/UpgradeStanding.h"
#include "platform/Component.h"

#include <vector>

class Restaurant : public Component {
    SO_COMPONENT(Restaurant)
public:
    EnumRestaurantNames m_ResturantName{};
    Order m_OrdersChoice;
    std::vector<Level> m_Levels;
    Level* m_SelectedLevel = nullptr; // points into m_Levels
    std::vector<FoodContainer> m_FoodContainersReady;
    std::vector<Cooker> m_Cookers;
    std::vector<DrinkMachine> m_DrinkMachines;
    int32_t m_LevelsUnlocked = 1;
    int32_t m_Islocked = 0;
    GameObject* m_ImgRestaurantLevelPage = nullptr;
    GameObject* m_ImgRestaurantSelectionMenuBtn = nullptr;
    std::vector<Upgrades> m_Upgrades;
    GameObject* m_TrashCan = nullptr;

    SO_FIELDS(m_ResturantName, m_OrdersChoice, m_Levels, m_SelectedLevel, m_FoodContainersReady, m_Cookers,
              m_DrinkMachines, m_LevelsUnlocked, m_Islocked, m_ImgRestaurantLevelPage,
              m_ImgRestaurantSelectionMenuBtn, m_Upgrades, m_TrashCan)

    void Start() override;
    const char* CheckContent(std::string& field) override;
    void Update() override;

    void SetCookerState(Cooker& cooker, EnumCookerState cookerState);
    void SetDrinkMachineState(DrinkMachine& drinkMachine, EnumDrinkMachineState drinkMachineState);
    void SetCookerImagesState(Cooker& cooker);
    void SetDrinkMachinesImagesState(DrinkMachine& drinkMachine);
    void SetDishesImagesState(FoodContainer& Dish);
    // Applies the stored upgrade counts to the stations, dishes and machines.
    void SettingKitchenUpgradesFromPlayerPrefsValues();
    // Buys one member of the offer's group: unlocks the group's first locked member of the offer's
    // kind and answers how many members of the group come up to and including it (the count to
    // store), or 0 when none is left locked or the kind has nothing to unlock.
    int UnlockNextOfGroup(const Upgrades& offer);
    // True when the offer has nothing left to buy: no member of its group is locked.
    bool GroupFullyOpen(const Upgrades& offer) const;
    // How many of the offer's group are open of how many, and what its next purchase is.
    UpgradeStanding Standing(const Upgrades& offer) const;
    // The won level's progress: winning the newest level opens the next one, and winning the last
    // one opens the next restaurant. Saves what changed.
    void RecordLevelWon(int levelNo);

    // The two passes of a frame tick during play.
    void CookerStates();
    void DrinkMachineStates();
};

// The four kinds of restaurant add nothing to the base.
class BurgerRestaurant : public Restaurant {
    SO_COMPONENT(BurgerRestaurant)
};
class DonutRestaurant : public Restaurant {
    SO_COMPONENT(DonutRestaurant)
};
class IcecreamRestaurant : public Restaurant {
    SO_COMPONENT(IcecreamRestaurant)
};
class SteakRestaurant : public Restaurant {
    SO_COMPONENT(SteakRestaurant)
};
