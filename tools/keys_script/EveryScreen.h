// Every screen and dialog of the game, each as the game's own operations open it (no tap), for
// the checks that keys reach every button: the test of keys and pads, and the keys-only script
// recorded by record_keys_script --every-button.
#pragma once

#include <utility>
#include <vector>

// Stored settings of the player these screens are opened for: every donut level open.
inline const std::vector<std::pair<const char*, int>> kEveryScreenStoredSettings{
    {"TotalLevelsUnlockedDONUT", 30}};

using OperationCalls = std::vector<std::pair<const char*, const char*>>; // operation, argument

// A screen or dialog as the player meets it, set up by the game's own operations (no tap).
struct ScreenSetup {
    const char* name;
    OperationCalls calls;
};

// The calls of `first`, then those of `then`.
inline OperationCalls Then(OperationCalls first, const OperationCalls& then) {
    first.insert(first.end(), then.begin(), then.end());
    return first;
}

inline const std::vector<ScreenSetup>& EveryScreen() {
    static const OperationCalls settings{{"UIManager.SelectMenu", "Settings"}};
    static const OperationCalls donut{{"UIManager.SelectRestaurant", "DONUT"}};
    static const OperationCalls levelTarget = Then(donut, {{"UIManager.SelectLevel", "4"}});
    static const OperationCalls inPlay =
        Then(levelTarget, {{"UIManager.SelectDialogueBoxLevelStart", "NONE"}});
    static const std::vector<ScreenSetup> screens{
        {"restaurant selection", {}},
        {"quit", {{"UIManager.SelectMenu", "Quit"}}},
        {"tips", {{"UIManager.SelectMenu", "Tips"}}},
        {"daily reward", {{"UIManager.SelectMenu", "DailyReward"}}},
        {"settings", settings},
        {"privacy note", Then(settings, {{"UIManager.ShowPrivacyNote", "1"}})},
        {"credits", Then(settings, {{"UIManager.ShowCredits", "1"}})},
        {"more settings", Then(settings, {{"UIManager.ShowMoreSettings", "1"}})},
        {"keys' help", {{"FocusManager.ShowKeysHelp", "1"}}},
        {"controls", {{"FocusManager.ShowControls", "1"}}},
        {"level selection", donut},
        {"upgrades", Then(donut, {{"UIManager.SelectMenu", "Upgrades"}})},
        {"level target", levelTarget},
        {"in play", inPlay},
        {"paused", Then(inPlay, {{"UIManager.OnBtnPause", ""}})},
        {"out of time", Then(inPlay, {{"UIManager.SelectDialogueBoxLevelFailed", "OutOfTime"}})},
        {"walk-outs", Then(inPlay, {{"UIManager.SelectDialogueBoxLevelFailed", "CustomerMissed"}})},
        {"level failed", Then(inPlay, {{"UIManager.SelectMenu", "LevelFail"}})},
        {"level complete", Then(inPlay, {{"UIManager.SelectMenu", "LevelComplete"}})},
    };
    return screens;
}
