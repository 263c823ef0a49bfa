/*
 * Finds the selected restaurant and opens its successor in m_Resturants, whose order is the
 * unlocking order. CheckContent refuses an empty list or an unset entry when the game is built.
 */
#include "kitchen/ResturantManager.h"

#include "platform/Manager.h"
#include "save/GlobalInfo.h"
#include "save/PlayerPrefsManager.h"

ResturantManager* ResturantManager::Instance() { return FindManager<ResturantManager>(); }

const char* ResturantManager::CheckContent(std::string& field) {
    if (m_Resturants.empty()) return field = "m_Resturants", "expected at least one restaurant";
    for (size_t i = 0; i < m_Resturants.size(); ++i)
        if (!m_Resturants[i])
            return field = "m_Resturants[" + std::to_string(i) + "]", "expected a restaurant";
    return nullptr;
}

Restaurant* ResturantManager::Selected() {
    ResturantManager* rm = Instance();
    return rm ? rm->m_selectedRestaurant : nullptr;
}

void ResturantManager::UnlockNextRestaurant() {
    if (!m_selectedRestaurant) return;
    for (size_t i = 0; i < m_Resturants.size(); ++i) {
        Restaurant* r = m_Resturants[i];
        // The selected restaurant is matched by m_ResturantName, not by pointer, so the first
        // entry with that name decides which one is next.
        if (!r || r->m_ResturantName != m_selectedRestaurant->m_ResturantName) continue;
        if (i + 1 >= m_Resturants.size()) return; // the last restaurant has no next one
        Restaurant* next = m_Resturants[i + 1];
        if (!next || next->m_Islocked != 1) return;
        next->m_Islocked = 0;
        PlayerPrefsManager* prefs = PlayerPrefsManager::Instance();
        if (prefs) prefs->SetPlayerPrefsData(enumPlayerPrefsData::EnvironmentLockedStatus);
        // The index must be stored before the call below, which passes only a key: winning
        // restaurant 0 stores 1.
        GlobalInfo::g_NewKitchenUnlocked = static_cast<int>(i + 1);
        if (prefs) prefs->SetPlayerPrefsData(enumPlayerPrefsData::NewKitchenUnlocked);
        return;
    }
}
