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

    template <class V>
    void Reflect(V& v) {
        v("m_Resturants", m_Resturants);
        v("m_selectedRestaurant", m_selectedRestaurant);
        v("m_CookingTimerTemplate", m_CookingTimerTemplate);
        v("m_BurningTimerTemplate", m_BurningTimerTemplate);
        v("m_MeltingTimerTemplate", m_MeltingTimerTemplate);
    }

    const std::vector<Operation>* Operations() const override;

    void UnlockNextRestaurant();
};
