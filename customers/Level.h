// One level of a restaurant: its target, its task and the limits of its customer flow.
#pragma once

#include "kitchen/KitchenTypes.h"
#include "tutorial/TutorialObject.h"

#include <string>
#include <vector>

// clang-format off
#define SO_ENUM_LEVEL_TASK(X)                                                                                \
    X(CompleteInTime, 0) X(CompleteInCustomers, 1) X(DontMissCustomer, 2) X(DontBurn, 3)
// clang-format on
SO_ENUM(enumLevelTask, SO_ENUM_LEVEL_TASK)

struct Level {
    float m_TimeToCompleteLevel = 0;
    int32_t m_TotalNumberofCustomersToCome = 0;
    int32_t m_MaxNumberOfCustomersAtATime = 0;
    int32_t m_MaxNumberOfItemsPerCustomer = 0;
    int32_t m_NumberOfCustomersCanBeMissed = 0;
    float m_TimeGapBetweenCustomerGeneration = 0;
    int32_t m_CustomersToServed = 0;
    enumLevelTask m_LevelTask{};
    FoodItemsAndIngredients m_ExcludedFoodAndIngredients;
    int32_t m_LevelNo = 0;
    std::vector<TutorialObject> m_tutorialObjects;
    Order m_OrdersChoiceTutorial;
    bool m_TutorialShown = false;

    SO_FIELDS(m_TimeToCompleteLevel, m_TotalNumberofCustomersToCome, m_MaxNumberOfCustomersAtATime,
              m_MaxNumberOfItemsPerCustomer, m_NumberOfCustomersCanBeMissed,
              m_TimeGapBetweenCustomerGeneration, m_CustomersToServed, m_LevelTask,
              m_ExcludedFoodAndIngredients, m_LevelNo, m_tutorialObjects, m_OrdersChoiceTutorial,
              m_TutorialShown)
    // The seconds a level against the clock gives: the authored limit (with any seconds bought),
    // half as long again in assist mode.
    float TimeLimit() const;
    // Counts and times a level cannot play without; nullptr when they are fine.
    const char* Check(std::string& field) const;
};
