// The shipped game as a seeded run starts it: the shipped content and a save folder of its own;
// and the few steps tests take through it as a player would.
#pragma once

#include "TestSupport.h"
#include "app/GameApp.h"
#include "kitchen/ResturantManager.h"
#include "platform/Engine.h"
#include "screens/UIManager.h"

#include <cstddef>
#include <cstdint>
#include <string>

inline GameOptions SeededShippedGame(const TempDir& save, uint64_t seed) {
    GameOptions options;
    options.contentDir = ShippedContent();
    options.saveDir = save.path();
    options.seeded = true;
    options.seed = seed;
    return options;
}

// The shipped game on a screen of w x h pixels, with a save folder of its own.
inline GameOptions ShippedGameAt(const TempDir& save, float w, float h) {
    GameOptions options;
    options.contentDir = ShippedContent();
    options.saveDir = save.path();
    options.screenWidth = w, options.screenHeight = h;
    return options;
}

// Runs `seconds` of frames of 1/60 s.
inline void PlaySeconds(Engine& e, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) e.Step(1.0f / 60);
}

// The shipped game started from `options` and played on to the restaurant selection, its
// entrance over. A suite asserts `started` (with `error` for why not) before it plays.
struct GameAtSelection {
    explicit GameAtSelection(const GameOptions& options) : app(options) {
        started = app.Start(error);
        if (started) PlaySeconds(app.engine(), 3.2f);
    }
    Engine& engine() { return app.engine(); }

    GameApp app;
    std::string error;
    bool started = false;
};

// From the restaurant selection, opens level `levelIndex` of restaurant `name` with every level
// of it open, and starts it past its target dialog. The restaurant, or nullptr without managers.
inline Restaurant* StartOpenedLevel(Engine& e, EnumRestaurantNames name, int levelIndex) {
    UIManager* ui = UIManager::Instance();
    ResturantManager* rm = ResturantManager::Instance();
    if (!ui || !rm) return nullptr;
    Restaurant* r = rm->m_Resturants[static_cast<size_t>(name)];
    r->m_Islocked = false;
    r->m_LevelsUnlocked = 30;
    ui->SelectRestaurant(static_cast<int>(name));
    ui->SelectMenu(static_cast<int>(EnumMenus::LevelSelection));
    ui->SelectLevel(levelIndex);
    PlaySeconds(e, 0.35f);
    ui->SelectDialogueBoxLevelStart(static_cast<int>(EnumDialogueBoxes::NONE));
    return r;
}
