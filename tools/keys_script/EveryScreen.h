// Every screen and dialog of the game, each as the game's own operations open it (no tap), for
// the checks that keys reach every button: the test of keys and pads, and the keys-only script
// recorded by record_keys_script --every-button.
#pragma once

#include <utility>
#include <vector>

// Stored settings of the player these screens are opened for: every donut level open.
inline const std::vector<std::pair<const char*, int>> kEveryScreenStoredSettings{
    {"TotalLevelsUnlockedDONUT", 30}};

// A screen or dialog as the player meets it, set up by the game's own operations (no tap).
struct ScreenSetup {
    const char* name;
    std::vector<std::pair<const char*, const char*>> calls; // operation, argument
};

inline const std::vector<ScreenSetup>& EveryScreen() {
    static const std::vector<ScreenSetup> screens{
        {"restaurant selection", {}},
        {"quit", {{"UIManager.SelectMenu", "Quit"}}},
        {"tips", {{"UIManager.SelectMenu", "Tips"}}},
        {"daily reward", {{"UIManager.SelectMenu", "DailyReward"}}},
        {"settings", {{"UIManager.SelectMenu", "Settings"}}},
        {"privacy note", {{"UIManager.SelectMenu", "Settings"}, {"UIManager.ShowPrivacyNote", "1"}}},
        {"credits", {{"UIManager.SelectMenu", "Settings"}, {"UIManager.ShowCredits", "1"}}},
        {"more settings", {{"UIManager.SelectMenu", "Settings"}, {"UIManager.ShowMoreSettings", "1"}}},
        {"keys' help", {{"FocusManager.ShowKeysHelp", "1"}}},
        {"controls", {{"FocusManager.ShowControls", "1"}}},
        {"level selection", {{"UIManager.SelectRestaurant", "DONUT"}}},
        {"upgrades", {{"UIManager.SelectRestaurant", "DONUT"}, {"UIManager.SelectMenu", "Upgrades"}}},
        {"level target", {{"UIManager.SelectRestaurant", "DONUT"}, {"UIManager.SelectLevel", "4"}}},
        {"in play",
         {{"UIManager.SelectRestaurant", "DONUT"},
          {"UIManager.SelectLevel", "4"},
          {"UIManager.SelectDialogueBoxLevelStart", "NONE"}}},
        {"paused",
         {{"UIManager.SelectRestaurant", "DONUT"},
          {"UIManager.SelectLevel", "4"},
          {"UIManager.SelectDialogueBoxLevelStart", "NONE"},
          {"UIManager.OnBtnPause", ""}}},
        {"out of time",
         {{"UIManager.SelectRestaurant", "DONUT"},
          {"UIManager.SelectLevel", "4"},
          {"UIManager.SelectDialogueBoxLevelStart", "NONE"},
          {"UIManager.SelectDialogueBoxLevelFailed", "OutOfTime"}}},
        {"walk-outs",
         {{"UIManager.SelectRestaurant", "DONUT"},
          {"UIManager.SelectLevel", "4"},
          {"UIManager.SelectDialogueBoxLevelStart", "NONE"},
          {"UIManager.SelectDialogueBoxLevelFailed", "CustomerMissed"}}},
        {"level failed",
         {{"UIManager.SelectRestaurant", "DONUT"},
          {"UIManager.SelectLevel", "4"},
          {"UIManager.SelectDialogueBoxLevelStart", "NONE"},
          {"UIManager.SelectMenu", "LevelFail"}}},
        {"level complete",
         {{"UIManager.SelectRestaurant", "DONUT"},
          {"UIManager.SelectLevel", "4"},
          {"UIManager.SelectDialogueBoxLevelStart", "NONE"},
          {"UIManager.SelectMenu", "LevelComplete"}}},
    };
    return screens;
}
