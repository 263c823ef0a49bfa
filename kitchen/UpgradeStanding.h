// What an upgrade offer stands at: how many members of its group are open of how many, and what
// the next purchase is (its name and picture), for the upgrades screen to say what it sells.
#pragma once

#include "kitchen/KitchenTypes.h"

#include <string>

struct UpgradeStanding {
    int owned = 0;       // members of the group that are open
    int total = 0;       // members of the group
    std::string name;    // the next purchase (the last member's once all are open)
    std::string picture; // its picture; empty when the group has no member with one

    bool BoughtOut() const { return owned >= total; }
};

namespace upgrade_standing {
// The name a player knows a station, a dish or a drink machine by ("Vanilla machine").
std::string NameOf(const Cooker& cooker);
std::string NameOf(const FoodContainer& dish);
std::string NameOf(const DrinkMachine& machine);
} // namespace upgrade_standing
