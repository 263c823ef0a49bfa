// The grade of a completed level, one to three stars, from how it was played, and the best grade
// of each level kept in the stored settings ("DONUT3Stars": restaurant, level number, "Stars").
#pragma once

#include "kitchen/KitchenEnums.h"

#include <string>

// What a completed level's play left behind.
struct LevelPlay {
    int served = 0;        // customers served their whole order
    int servedPatient = 0; // of them, served before they turned sad (each earned a diamond)
    int walkedOut = 0;     // customers who stormed off unserved
    float timeLimit = 0;   // seconds the level allowed; 0 for a level without a clock
    float timeUsed = 0;    // seconds of play on that clock
};

namespace level_stars {
// One star for completing the level. Two for at most one walk-out with at least half the customers
// served while patient. Three for no walk-out, at most one customer in five served after turning
// sad and, on a level against the clock, at least a quarter of the time to spare.
int Rate(const LevelPlay& play);

// What the player is told the grade stands for, for the level-complete panel.
std::string Summary(const LevelPlay& play);

std::string Key(EnumRestaurantNames restaurant, int levelNo);
// The best grade stored for the level, 0 when it was never completed.
int Best(EnumRestaurantNames restaurant, int levelNo);
// Keeps stars as the level's best when it beats the stored one (no save); returns the best.
int Record(EnumRestaurantNames restaurant, int levelNo, int stars);

// Whether the level has been won only in assist mode ("DONUT3Assisted" is 1). Called before
// Record on a win: a first win in assist mode marks the level, a win without assist clears the
// mark for good, and a level already won without assist stays unmarked (no save).
std::string AssistedKey(EnumRestaurantNames restaurant, int levelNo);
bool WonWithAssist(EnumRestaurantNames restaurant, int levelNo);
void RecordAssist(EnumRestaurantNames restaurant, int levelNo, bool assisted);
} // namespace level_stars
