/*
 * Copies settings and progress from the store into GlobalInfo and the restaurants on Awake, and
 * copies chosen values back when asked. Loading is one pass that repairs or skips values out of
 * range. Saving runs the other way, so a caller changes the value in memory first and then names
 * it to SetPlayerPrefsData. Tutorial flags, lesson flags and upgrade counts have no copy in memory
 * here: they go straight to the store and wait there for a later Save.
 */
#include "save/PlayerPrefsManager.h"

#include "audio/SoundsManager.h"
#include "kitchen/ResturantManager.h"
#include "platform/Engine.h"
#include "platform/Manager.h"
#include "save/GlobalInfo.h"

#include <algorithm>

PlayerPrefsManager* PlayerPrefsManager::Instance() { return FindManager<PlayerPrefsManager>(); }

void PlayerPrefsManager::Awake() { InitValue(); }

void PlayerPrefsManager::InitValue() { GetPlayerPrefsData(enumPlayerPrefsData::ALL); }

namespace {
// Restaurants() returns a reference, so the case without a manager needs an empty list that
// outlives the call.
const std::vector<Restaurant*> kNoRestaurants;
const std::vector<Restaurant*>& Restaurants() {
    ResturantManager* rm = ResturantManager::Instance();
    return rm ? rm->m_Resturants : kNoRestaurants;
}
std::string Key(enumPlayerPrefsData d) { return EnumName(d); }

// A stored yes/no under `key` (1 or 0). An empty key (no restaurant or level chosen) is never
// stored and reads as no.
void SetFlag(const std::string& key, bool value) {
    if (!key.empty()) Prefs().SetInt(key, value ? 1 : 0);
}
bool GetFlag(const std::string& key) { return !key.empty() && Prefs().GetInt(key, 0) == 1; }
float Volume(float stored, float fallback) {
    // Only NaN differs from itself. It has to be caught here, because std::clamp's comparisons
    // with it are false and would let it through.
    if (!(stored == stored)) return fallback;
    return std::clamp(stored, 0.0f, 1.0f);
}
} // namespace

void PlayerPrefsManager::GetPlayerPrefsData(enumPlayerPrefsData data) {
    if (data != enumPlayerPrefsData::ALL) return;
    Store& s = Prefs();
    GlobalInfo::g_MusicOn = s.GetInt(Key(enumPlayerPrefsData::MusicOnOff), 1) == 1;
    GlobalInfo::g_SoundOn = s.GetInt(Key(enumPlayerPrefsData::SoundOnOff), 1) == 1;
    GlobalInfo::g_MusicVolume = Volume(s.GetFloat(Key(enumPlayerPrefsData::MusicVol), 0.2f), 0.2f);
    GlobalInfo::g_SoundVolume = Volume(s.GetFloat(Key(enumPlayerPrefsData::SoundVol), 0.75f), 0.75f);
    for (Restaurant* r : Restaurants()) {
        if (!r) continue;
        // With nothing stored, the restaurant's own flag is the fallback, so it keeps the lock
        // state it came with.
        int flag = s.GetInt(EnumName(r->m_ResturantName), r->m_Islocked);
        if (flag == 0 || flag == 1) r->m_Islocked = flag;
    }
    // With 30 levels in the game, a stored 45 becomes 30 and a stored 0 becomes 1. The inner max
    // keeps the upper bound from falling below 1, since std::clamp is undefined when its bounds
    // cross.
    for (Restaurant* r : Restaurants())
        if (r)
            r->m_LevelsUnlocked = std::clamp(
                s.GetInt(Key(enumPlayerPrefsData::TotalLevelsUnlocked) + EnumName(r->m_ResturantName), 1), 1,
                std::max(1, GlobalInfo::g_TotalLevels));
    // The fallback is the balance in memory, so loading again with nothing stored does not wipe
    // it.
    GlobalInfo::g_Diamonds =
        std::max(0, s.GetInt(Key(enumPlayerPrefsData::Diamonds), GlobalInfo::g_Diamonds));
    // The value is an index into the restaurant list, or -1 for none. With three restaurants -1 to
    // 2 are taken, and a 3 leaves the current value alone. Without a manager the list is empty and
    // only -1 passes.
    int pending = s.GetInt(Key(enumPlayerPrefsData::NewKitchenUnlocked), GlobalInfo::g_NewKitchenUnlocked);
    if (pending >= -1 && pending < static_cast<int>(Restaurants().size()))
        GlobalInfo::g_NewKitchenUnlocked = pending;
    // The comfort settings: only exactly 1 reads as on, anything else as the default.
    GlobalInfo::g_AssistMode = s.GetInt(Key(enumPlayerPrefsData::AssistMode), 0) == 1;
    GlobalInfo::g_LargeText = s.GetInt(Key(enumPlayerPrefsData::TextSize), 0) == 1;
    GlobalInfo::g_ReducedMotion = s.GetInt(Key(enumPlayerPrefsData::ReducedMotion), 0) == 1;
    // Started last, so that the routine finds the music and sound values already loaded.
    if (SoundsManager* sounds = SoundsManager::Instance())
        StartRoutine(this, sounds->SetSoundsFromPlayerPrefs());
}

void PlayerPrefsManager::SetPlayerPrefsData(enumPlayerPrefsData data) {
    Store& s = Prefs();
    switch (data) {
    case enumPlayerPrefsData::MusicOnOff:
        s.SetInt(Key(data), GlobalInfo::g_MusicOn ? 1 : 0);
        break;
    case enumPlayerPrefsData::SoundOnOff:
        s.SetInt(Key(data), GlobalInfo::g_SoundOn ? 1 : 0);
        break;
    case enumPlayerPrefsData::MusicVol:
        s.SetFloat(Key(data), GlobalInfo::g_MusicVolume);
        break;
    case enumPlayerPrefsData::SoundVol:
        s.SetFloat(Key(data), GlobalInfo::g_SoundVolume);
        break;
    case enumPlayerPrefsData::Diamonds:
        s.SetInt(Key(data), GlobalInfo::g_Diamonds);
        break;
    case enumPlayerPrefsData::NewKitchenUnlocked:
        s.SetInt(Key(data), GlobalInfo::g_NewKitchenUnlocked);
        break;
    // Lock flags use the bare restaurant name as their key, while level counts put the member's
    // name in front, which keeps the two apart in the store.
    case enumPlayerPrefsData::EnvironmentLockedStatus:
        for (Restaurant* r : Restaurants())
            if (r) s.SetInt(EnumName(r->m_ResturantName), r->m_Islocked);
        break;
    case enumPlayerPrefsData::TotalLevelsUnlocked:
        for (Restaurant* r : Restaurants())
            if (r) s.SetInt(Key(data) + EnumName(r->m_ResturantName), r->m_LevelsUnlocked);
        break;
    case enumPlayerPrefsData::AssistMode:
        s.SetInt(Key(data), GlobalInfo::g_AssistMode ? 1 : 0);
        break;
    case enumPlayerPrefsData::TextSize:
        s.SetInt(Key(data), GlobalInfo::g_LargeText ? 1 : 0);
        break;
    case enumPlayerPrefsData::ReducedMotion:
        s.SetInt(Key(data), GlobalInfo::g_ReducedMotion ? 1 : 0);
        break;
    case enumPlayerPrefsData::ALL:
    case enumPlayerPrefsData::TutorialShown:
        break;
    }
    // Also reached for ALL and TutorialShown, which copy nothing: for them the call just saves
    // what the setters without a save have put in the store.
    s.Save();
}

// Name is the complete key, with no prefix added, so it must not equal a restaurant's name or
// another key used here.
void PlayerPrefsManager::SetKitchenUpgradePlayerPrefs(const std::string& Name, int Value) {
    Prefs().SetInt(Name, Value);
}

int PlayerPrefsManager::GetKitchenUpgradePlayerPrefs(const std::string& Name, int Value) {
    return Prefs().GetInt(Name, Value);
}

// Built from the selection at the moment of the call: after another level is chosen, the same Name
// leads to a different flag. The empty result makes SetFlag skip the write and GetFlag answer
// false.
std::string PlayerPrefsManager::LevelTutorialKey(const std::string& Name) {
    Restaurant* r = ResturantManager::Selected();
    if (!r || !r->m_SelectedLevel) return {};
    return EnumName(r->m_ResturantName) + std::to_string(r->m_SelectedLevel->m_LevelNo) + Name;
}

void PlayerPrefsManager::SetLevelTutorialStatus(const std::string& Name, bool Value) {
    SetFlag(LevelTutorialKey(Name), Value);
}

bool PlayerPrefsManager::GetLevelTutorialStatus(const std::string& Name) {
    return GetFlag(LevelTutorialKey(Name));
}

// Leaves out the level number, so one flag serves all levels of the restaurant.
std::string PlayerPrefsManager::RestaurantLessonKey(const std::string& Name) {
    Restaurant* r = ResturantManager::Selected();
    if (!r) return {};
    return EnumName(r->m_ResturantName) + Name;
}

void PlayerPrefsManager::SetRestaurantLessonStatus(const std::string& Name, bool Value) {
    SetFlag(RestaurantLessonKey(Name), Value);
}

bool PlayerPrefsManager::GetRestaurantLessonStatus(const std::string& Name) {
    return GetFlag(RestaurantLessonKey(Name));
}
