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

    // Back to the initial values (application start).
    static void ResetToInitial();
    // Adds to (or, with a negative amount, takes from) the diamond balance, which stays between
    // 0 and the largest int instead of overflowing.
    static void AddDiamonds(long long amount);

    template <class V>
    static void Reflect(V& v) {
        v("g_MusicOn", g_MusicOn);
        v("g_SoundOn", g_SoundOn);
        v("g_MusicVolume", g_MusicVolume);
        v("g_SoundVolume", g_SoundVolume);
        v("g_Diamonds", g_Diamonds);
        v("g_TotalLevels", g_TotalLevels);
        v("g_BuyCustomerDiamondRate", g_BuyCustomerDiamondRate);
        v("g_Buy30SecondsRate", g_Buy30SecondsRate);
        v("g_BuyCustomerMissedRate", g_BuyCustomerMissedRate);
        v("g_NewKitchenUnlocked", g_NewKitchenUnlocked);
        v("g_SelectedRestuarentID", g_SelectedRestuarentID);
    }
};
