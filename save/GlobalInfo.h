// Game-wide values for the whole run of the application: they survive scene reloads and start
// afresh only when the application starts.
#pragma once

#include "kitchen/KitchenTypes.h"

struct GlobalInfo {
    static bool g_MusicOn;
    static bool g_SoundOn;
    static float g_MusicVolume;
    static float g_SoundVolume;
    static int g_Diamonds;
    static int g_TotalLevels;
    static int g_BuyCustomerDiamondRate;
    static int g_Buy30SecondsRate;
    static int g_BuyCustomerMissedRate;
    static int g_NewKitchenUnlocked;
    static EnumRestaurantNames g_SelectedRestuarentID;
    // The player's comfort settings: a gentler pace (longer patience and time limits, later
    // burning), larger texts, and calmer motion (no shaking, shorter entrances).
    static bool g_AssistMode;
    static bool g_LargeText;
    static bool g_ReducedMotion;

    // Back to the initial values (application start).
    static void ResetToInitial();
    // Adds to (or, with a negative amount, takes from) the diamond balance, which stays between
    // 0 and the largest int instead of overflowing.
    static void AddDiamonds(long long amount);
    // How much longer customers wait, timed levels last and cooked food takes to burn: 1.5 in
    // assist mode, 1 otherwise.
    static float AssistStretch();

    SO_STATIC_FIELDS(g_MusicOn, g_SoundOn, g_MusicVolume, g_SoundVolume, g_Diamonds, g_TotalLevels,
                     g_BuyCustomerDiamondRate, g_Buy30SecondsRate, g_BuyCustomerMissedRate,
                     g_NewKitchenUnlocked, g_SelectedRestuarentID, g_AssistMode, g_LargeText, g_ReducedMotion)
};
