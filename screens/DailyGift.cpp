#include "screens/DailyGift.h"

#include "platform/Calendar.h"
#include "platform/Engine.h"
#include "screens/ScreenEffects.h"
#include "screens/UIManager.h"
#include "screens/Visibility.h"

#include <algorithm>

namespace daily_gift {

bool Due(int lastDay, int today) { return today > 0 && today > lastDay; }

std::string WaitText(int seconds) {
    const int minutes = (std::max(seconds, 0) + 59) / 60; // a part of a minute counts as one
    if (seconds < 60) return "less than a minute";
    const int h = minutes / 60, m = minutes % 60;
    if (h == 0) return std::to_string(m) + " min";
    return std::to_string(h) + " h " + std::to_string(m) + " min";
}

void Open(GameObject* panel) {
    Engine* engine = Engine::Current();
    if (!engine) return;
    const Calendar& calendar = engine->calendar ? *engine->calendar : SystemCalendar::Instance();
    Store& store = *engine->store;
    const int today = calendar.Today();
    std::string message;
    if (Due(store.GetInt(kStoreKey, 0), today)) {
        store.SetInt(kStoreKey, today);
        if (UIManager* ui = UIManager::Instance()) ui->SetDiamonds(kDiamonds); // saves both
        if (SoundsManager* s = SoundsManager::Instance())
            s->PlaySound(EnumSounds::DIAMOND, s->m_SoundSourceGamplayClick);
        message = "Today's gift: " + std::to_string(kDiamonds) + " diamonds!";
    } else {
        message = "Today's gift is collected.";
    }
    message += "\nNext gift in " + WaitText(calendar.SecondsToNextDay()) + ".";
    message += "\nOr watch a video for 10 diamonds.";
    vis::SetText(panel ? panel->Find("Body/Message") : nullptr, message);
}

} // namespace daily_gift
