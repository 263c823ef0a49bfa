/*
 * Keeps the single copy of the game-wide values, which other code reads and writes directly, and
 * fills it in before main runs. ResetToInitial holds the whole list of defaults, so a new field
 * needs a line there too or it starts at zero.
 */
#include "save/GlobalInfo.h"

#include <algorithm>
#include <climits>

bool GlobalInfo::g_MusicOn;
bool GlobalInfo::g_SoundOn;
float GlobalInfo::g_MusicVolume;
float GlobalInfo::g_SoundVolume;
int GlobalInfo::g_Diamonds;
int GlobalInfo::g_TotalLevels;
int GlobalInfo::g_BuyCustomerDiamondRate;
int GlobalInfo::g_Buy30SecondsRate;
int GlobalInfo::g_BuyCustomerMissedRate;
int GlobalInfo::g_NewKitchenUnlocked;
EnumRestaurantNames GlobalInfo::g_SelectedRestuarentID;
bool GlobalInfo::g_AssistMode;
bool GlobalInfo::g_LargeText;
bool GlobalInfo::g_ReducedMotion;

namespace {
// Initialised before main, like every process-wide value; ResetToInitial repeats it.
const bool g_initialised = (GlobalInfo::ResetToInitial(), true);
} // namespace

void GlobalInfo::ResetToInitial() {
    g_MusicOn = true;
    g_SoundOn = true;
    // Full volume lasts only until the stored settings are read; that load falls back to 0.2 and
    // 0.75 when nothing is stored.
    g_MusicVolume = 1.0f;
    g_SoundVolume = 1.0f;
    g_Diamonds = 0;
    g_TotalLevels = 30;
    g_BuyCustomerDiamondRate = 50;
    g_Buy30SecondsRate = 50;
    g_BuyCustomerMissedRate = 50;
    g_NewKitchenUnlocked = -1;
    g_SelectedRestuarentID = EnumRestaurantNames::NONE;
    g_AssistMode = false;
    g_LargeText = false;
    g_ReducedMotion = false;
}

float GlobalInfo::AssistStretch() { return g_AssistMode ? 1.5f : 1.0f; }

void GlobalInfo::AddDiamonds(long long amount) {
    // Both terms fit in 33 bits, so the sum cannot overflow a long long.
    amount = std::clamp(amount, static_cast<long long>(INT_MIN), static_cast<long long>(INT_MAX));
    long long sum = static_cast<long long>(g_Diamonds) + amount;
    // A balance of 30 less 50 gives -20 and is kept as 0 without telling the caller, so a price
    // has to be checked against the balance first.
    g_Diamonds = static_cast<int>(std::clamp(sum, 0LL, static_cast<long long>(INT_MAX)));
}
