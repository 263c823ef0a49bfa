// Dresses the customer pool as the figures of the selected restaurant: each restaurant has its
// own list of figures, and customer i wears figure i of that list (round again when it is short).
// A figure is a set of pictures "customers/NAME_idle", "_sad", "_angry", "_happy", "_walk_a"
// and "_walk_b".
#pragma once

#include "kitchen/KitchenEnums.h"
#include "platform/Component.h"

#include <string>
#include <vector>

struct RestaurantFigures {
    EnumRestaurantNames m_Restaurant{};
    std::vector<std::string> m_Names;

    SO_FIELDS(m_Restaurant, m_Names)
};

class CustomerFigures : public Component {
    SO_COMPONENT(CustomerFigures)
public:
    std::vector<RestaurantFigures> m_Figures;

    SO_FIELDS(m_Figures)

    // Dresses the pool whenever the selected restaurant changes.
    void Update() override;
    void Dress(EnumRestaurantNames restaurant);

private:
    EnumRestaurantNames dressedFor_ = EnumRestaurantNames::NONE;
};
