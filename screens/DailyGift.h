// The daily-reward panel's gift: a few diamonds once per calendar day, the first time the panel
// opens that day. The day of the last gift is stored under DailyGiftDay (YYYYMMDD).
#pragma once

#include <string>

class GameObject;

namespace daily_gift {
constexpr int kDiamonds = 5;
constexpr const char* kStoreKey = "DailyGiftDay";

// Whether a gift is due today, the last one having been given on `lastDay` (0: never). A day
// earlier than the last gift (a clock put back) gives nothing until the last gift's day has passed.
bool Due(int lastDay, int today);
// How long until the next gift, for the panel: "7 h 42 min", "42 min", "less than a minute".
std::string WaitText(int seconds);
// Opens the panel's gift: grants it if due (stored with the diamonds in one save) and writes
// what was given and when the next one is ready into the panel's message.
void Open(GameObject* panel);
} // namespace daily_gift
