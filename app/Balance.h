// Plays levels with the autoplay bot, headless, and reports how each run ended. Each run starts
// the application afresh on stored progress that opens every restaurant and level (tutorials
// not yet seen, no upgrades bought), picks the level through the menus' own operations and
// lets the bot play until the level is complete, a level-failed dialog opens, or nothing can
// happen any more.
#pragma once

#include "kitchen/KitchenEnums.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class AudioDevice;
class GameApp;
class TempDir;

struct LevelRun {
    EnumRestaurantNames restaurant = EnumRestaurantNames::DONUT;
    int levelIndex = 0; // 0 for level 1
    float reaction = 1.5f;
    uint64_t seed = 1;
    std::string style = "bot"; // the autoplay's play style (app/PlayStyle.h)
    bool assist = false;       // played in assist mode
};

struct LevelResult {
    bool won = false;
    std::string task;       // the level's task name
    std::string lossReason; // empty when won
    float playSeconds = 0;  // seconds of play (level time of a timed level)
    float limit = 0;        // the time limit of a timed level, else 0
    int needed = 0, served = 0, missed = 0, diamonds = 0;
    int toCome = 0, generated = 0;
    int missesAllowed = 0;             // misses that fail the level (0: misses never fail it)
    bool customersStillComing = false; // at the end, customers were still to come or on the floor
    int taps = 0;
    // When the target was reached (seconds of level time on a timed level, else of play; -1 when it
    // never was) and the customers who had stormed off by then: from that moment nothing fails
    // the level any more.
    float reachedAt = -1;
    int missedAtTarget = 0;
    // Ingredients of the order items generated during the run, by food item and kind.
    std::map<std::string, std::map<std::string, int>> orderedKinds;
    std::map<std::string, int> orderedItems;
};

class BalancePlayer {
public:
    explicit BalancePlayer(std::string contentDir);
    ~BalancePlayer();

    // Starts the application afresh and opens the run's level (its target dialog not yet
    // closed); false with a message when the game cannot start or the level is absent.
    bool Open(const LevelRun& run, std::string& error);
    // Opens the level and plays it to its end.
    bool Play(const LevelRun& run, LevelResult& result, std::string& error);
    GameApp& app() { return *app_; }
    // The sound output of the runs from the next start on (none by default: a run is silent).
    void SetAudio(AudioDevice* audio) { audio_ = audio; }

private:
    AudioDevice* audio_ = nullptr;
    std::string contentDir_;
    std::unique_ptr<TempDir> saveDir_;
    std::unique_ptr<GameApp> app_;
};

// The most simulated seconds a run may take before it counts as stuck.
constexpr float kBalanceRunCap = 1200;
