#include "save/GlobalInfo.h"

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

namespace {
// Initialised before main, like every process-wide value; ResetToInitial repeats it.
const bool g_initialised = (GlobalInfo::ResetToInitial(), true);
} // namespace

void GlobalInfo::ResetToInitial() {
    g_MusicOn = true;
    g_SoundOn = true;
    g_MusicVolume = 1.0f;
    g_SoundVolume = 1.0f;
    g_Diamonds = 0;
    g_TotalLevels = 30;
    g_BuyCustomerDiamondRate = 50;
    g_Buy30SecondsRate = 50;
    g_BuyCustomerMissedRate = 50;
    g_NewKitchenUnlocked = -1;
    g_SelectedRestuarentID = EnumRestaurantNames::NONE;
}
