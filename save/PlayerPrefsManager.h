// Moves the game-wide values and the restaurants' progress between memory and the stored
// settings. Every key text is part of the saved-data format.
#pragma once

#include "platform/Component.h"

#include <string>

// clang-format off
#define SO_ENUM_PLAYER_PREFS_DATA(X)                                                                         \
    X(ALL, 0)                                                                                                \
    X(MusicOnOff, 1)                                                                                         \
    X(SoundOnOff, 2)                                                                                         \
    X(MusicVol, 3)                                                                                           \
    X(SoundVol, 4)                                                                                           \
    X(Diamonds, 5) X(NewKitchenUnlocked, 6) X(EnvironmentLockedStatus, 7) X(TotalLevelsUnlocked, 8)          \
        X(TutorialShown, 9) X(AssistMode, 10) X(TextSize, 11) X(ReducedMotion, 12)
// clang-format on
SO_ENUM(enumPlayerPrefsData, SO_ENUM_PLAYER_PREFS_DATA)

class PlayerPrefsManager : public Component {
    SO_COMPONENT(PlayerPrefsManager)
public:
    static PlayerPrefsManager* Instance();

    template <class V>
    void Reflect(V&) {}

    // The stored values are read as soon as the scene is built, before the first frame's taps can
    // save anything over them.
    void Awake() override;
    SO_OPERATIONS(SetPlayerPrefsData, SetKitchenUpgradePlayerPrefs, GetKitchenUpgradePlayerPrefs,
                  SetLevelTutorialStatus, GetLevelTutorialStatus, SetRestaurantLessonStatus,
                  GetRestaurantLessonStatus, InitValue)

    // Writes the value(s) the member names, from memory, then saves the whole store.
    void SetPlayerPrefsData(enumPlayerPrefsData data);
    // Stores a kitchen-upgrade count under Name (no save).
    void SetKitchenUpgradePlayerPrefs(const std::string& Name, int Value);
    int GetKitchenUpgradePlayerPrefs(const std::string& Name, int Value);
    // The per-level tutorial status of the selected restaurant and level (no save).
    void SetLevelTutorialStatus(const std::string& Name, bool Value);
    bool GetLevelTutorialStatus(const std::string& Name);
    // The status of a lesson taught once per restaurant, of the selected restaurant (no save).
    void SetRestaurantLessonStatus(const std::string& Name, bool Value);
    bool GetRestaurantLessonStatus(const std::string& Name);
    // The start-up load: every stored value the game reads as it starts is read here (the runner
    // runs it again for stored settings a script writes before the first frame). A stored value outside its
    // meaningful range is clamped (volumes to 0..1, unlocked levels to 1..g_TotalLevels, diamonds to 0 and
    // up) or ignored (a lock flag other than 0 or 1, a pending unlock naming no restaurant), as a reader of
    // an older or damaged file would.
    void InitValue();

    // The key of the selected restaurant's selected level's tutorial status ("DONUT1TutorialShown").
    static std::string LevelTutorialKey(const std::string& Name);
    // The key of a lesson of the selected restaurant ("DONUTDiscardShown").
    static std::string RestaurantLessonKey(const std::string& Name);

private:
    void GetPlayerPrefsData(enumPlayerPrefsData data);
};
