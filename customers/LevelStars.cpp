/*
 * Grades a finished level and keeps two values per level in the preferences, the best star count
 * and an assist mark. A stored grade above zero stands for an earlier win, which is how the assist
 * mark tells a first win from a repeat.
 */
#include "customers/LevelStars.h"

#include "platform/Engine.h"
#include "platform/Texts.h"

#include <algorithm>
#include <cstdio>

namespace level_stars {
int Rate(const LevelPlay& play) {
    const int sad = std::max(0, play.served - play.servedPatient);
    // A level without a clock passes; with a limit of 120, at least 30 seconds must be left.
    const bool timeToSpare = play.timeLimit <= 0 || play.timeLimit - play.timeUsed >= 0.25f * play.timeLimit;
    // Multiplying avoids the rounding of integer division: 10 served allow 2 sad ones, 4 served
    // allow none.
    if (play.walkedOut == 0 && sad * 5 <= play.served && timeToSpare) return 3;
    if (play.walkedOut <= 1 && play.servedPatient * 2 >= play.served) return 2;
    return 1;
}

std::string Summary(const LevelPlay& play) {
    std::string s =
        texts::Tr("{served} served \xC2\xB7 {patient} while patient \xC2\xB7 {out} walked out",
                  {{"served", play.served}, {"patient", play.servedPatient}, {"out", play.walkedOut}});
    if (play.timeLimit > 0) {
        // Fractions are dropped, so 45.9 seconds left show as 0:45.
        const int left = std::max(0, static_cast<int>(play.timeLimit - play.timeUsed));
        char time[32];
        std::snprintf(time, sizeof time, "%d:%02d", left / 60, left % 60);
        // The time to spare gets a line of its own: the whole would not fit one line of the panel.
        // TRANSLATORS: {time} is minutes:seconds, e.g. 0:45.
        s += "\n" + texts::Tr("{time} to spare", {{"time", std::string(time)}});
    }
    return s;
}

std::string Key(EnumRestaurantNames restaurant, int levelNo) {
    return EnumName(restaurant) + std::to_string(levelNo) + "Stars";
}

int Best(EnumRestaurantNames restaurant, int levelNo) {
    // A stored number outside 0 to 3 is pulled back into range.
    return std::clamp(Prefs().GetInt(Key(restaurant, levelNo), 0), 0, 3);
}

int Record(EnumRestaurantNames restaurant, int levelNo, int stars) {
    const int best = std::max(Best(restaurant, levelNo), std::clamp(stars, 0, 3));
    Prefs().SetInt(Key(restaurant, levelNo), best);
    return best;
}

std::string AssistedKey(EnumRestaurantNames restaurant, int levelNo) {
    return EnumName(restaurant) + std::to_string(levelNo) + "Assisted";
}

bool WonWithAssist(EnumRestaurantNames restaurant, int levelNo) {
    return Best(restaurant, levelNo) > 0 && Prefs().GetInt(AssistedKey(restaurant, levelNo), 0) == 1;
}

void RecordAssist(EnumRestaurantNames restaurant, int levelNo, bool assisted) {
    const std::string key = AssistedKey(restaurant, levelNo);
    const bool marked = Prefs().GetInt(key, 0) == 1;
    // Best must still hold the grade from before this win: were Record called first, a first
    // assisted win would look like a repeat and stay unmarked.
    if (assisted && (marked || Best(restaurant, levelNo) == 0))
        Prefs().SetInt(key, 1);
    else if (!assisted && marked)
        Prefs().SetInt(key, 0);
}
} // namespace level_stars
