// The shipped game as a seeded run starts it: the shipped content and a save folder of its own.
#pragma once

#include "TestSupport.h"
#include "app/GameApp.h"

#include <cstdint>

inline GameOptions SeededShippedGame(const TempDir& save, uint64_t seed) {
    GameOptions options;
    options.contentDir = ShippedContent();
    options.saveDir = save.path();
    options.seeded = true;
    options.seed = seed;
    return options;
}
