/*
 * Decides on opening the panel whether today's gift is still owed, grants it at most once per
 * calendar day, and composes the panel's message. Open takes both the day and the waiting time
 * from one calendar, and the stored day is what blocks a second gift.
 */
#include "screens/DailyGift.h"

#include "platform/Calendar.h"
#include "platform/Engine.h"
#include "platform/Texts.h"
#include "screens/ScreenEffects.h"
#include "screens/UIManager.h"
#include "screens/Visibility.h"

#include <algorithm>

namespace daily_gift {

// Year, month and day stand in that order in the number, so comparing integers follows the
// calendar across month and year ends. A day of 0 or less never earns a gift.
bool Due(int lastDay, int today) { return today > 0 && today > lastDay; }

std::string WaitText(int seconds) {
    // Rounds up: 61 seconds give 120 / 60 = 2 minutes, and 3541 seconds give 60, shown as 1 h 0
    // min.
    const int minutes = (std::max(seconds, 0) + 59) / 60; // a part of a minute counts as one
    if (seconds < 60) return texts::Tr("less than a minute");
    const int h = minutes / 60, m = minutes % 60;
    if (h == 0) return texts::Tr("{m} min", {{"m", m}});
    return texts::Tr("{h} h {m} min", {{"h", h}, {"m", m}});
}

void Open(GameObject* panel) {
    Engine* engine = Engine::Current();
    if (!engine) return;
    const Calendar& calendar = engine->calendar ? *engine->calendar : SystemCalendar::Instance();
    Store& store = *engine->store;
    const int today = calendar.Today();
    std::string message;
    if (Due(store.GetInt(kStoreKey, 0), today)) {
        // Stored before SetDiamonds, so that the save made there includes the day along with the
        // new balance.
        store.SetInt(kStoreKey, today);
        if (UIManager* ui = UIManager::Instance()) ui->SetDiamonds(kDiamonds); // saves both
        if (SoundsManager* s = SoundsManager::Instance())
            s->PlaySound(EnumSounds::DIAMOND, s->m_SoundSourceGamplayClick);
        message = texts::TrN("Today's gift: {n} diamond!", "Today's gift: {n} diamonds!", kDiamonds);
    } else {
        message = texts::Tr("Today's gift is collected.");
    }
    // TRANSLATORS: {wait} is "less than a minute", "{m} min" or "{h} h {m} min".
    message += "\n" + texts::Tr("Next gift in {wait}.", {{"wait", WaitText(calendar.SecondsToNextDay())}});
    message +=
        "\n" + texts::TrN("Or watch a video for {n} diamond.", "Or watch a video for {n} diamonds.", 10);
    vis::SetText(panel ? panel->Find("Body/Message") : nullptr, message);
}

} // namespace daily_gift
