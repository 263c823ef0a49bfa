// All restaurants, the selected one, the timer-overlay templates, and the unlocking of the next
// restaurant.
#pragma once

#include "kitchen/Restaurant.h"
#include "platform/Component.h"

#include <vector>

class ResturantManager : public Component {
    SO_COMPONENT(ResturantManager)
public:
    static ResturantManager* Instance();
    // The selected restaurant, or nullptr (also without a manager).
    static Restaurant* Selected();

    std::vector<Restaurant*> m_Resturants; // in the order in which they unlock
    Restaurant* m_selectedRestaurant = nullptr;
    GameObject* m_CookingTimerTemplate = nullptr;
    GameObject* m_BurningTimerTemplate = nullptr;
    GameObject* m_MeltingTimerTemplate = nullptr;

    SO_FIELDS(m_Resturants, m_selectedRestaurant, m_CookingTimerTemplate, m_BurningTimerTemplate,
              m_MeltingTimerTemplate)

    SO_OPERATIONS(UnlockNextRestaurant)
    const char* CheckContent(std::string& field) override;

    void UnlockNextRestaurant();
};
