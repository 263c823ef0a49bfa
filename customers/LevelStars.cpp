#include "customers/LevelStars.h"

#include "platform/Engine.h"

#include <algorithm>
#include <cstdio>

namespace level_stars {
int Rate(const LevelPlay& play) {
    const int sad = std::max(0, play.served - play.servedPatient);
    const bool timeToSpare = play.timeLimit <= 0 || play.timeLimit - play.timeUsed >= 0.25f * play.timeLimit;
    if (play.walkedOut == 0 && sad * 5 <= play.served && timeToSpare) return 3;
    if (play.walkedOut <= 1 && play.servedPatient * 2 >= play.served) return 2;
    return 1;
}

std::string Summary(const LevelPlay& play) {
    char text[160];
    std::snprintf(text, sizeof text, "%d served \xC2\xB7 %d while patient \xC2\xB7 %d walked out",
                  play.served, play.servedPatient, play.walkedOut);
    std::string s = text;
    if (play.timeLimit > 0) {
        const int left = std::max(0, static_cast<int>(play.timeLimit - play.timeUsed));
        // The time to spare gets a line of its own: the whole would not fit one line of the panel.
        std::snprintf(text, sizeof text, "\n%d:%02d to spare", left / 60, left % 60);
        s += text;
    }
    return s;
}

std::string Key(EnumRestaurantNames restaurant, int levelNo) {
    return EnumName(restaurant) + std::to_string(levelNo) + "Stars";
}

int Best(EnumRestaurantNames restaurant, int levelNo) {
    return std::clamp(Prefs().GetInt(Key(restaurant, levelNo), 0), 0, 3);
}

int Record(EnumRestaurantNames restaurant, int levelNo, int stars) {
    const int best = std::max(Best(restaurant, levelNo), std::clamp(stars, 0, 3));
    Prefs().SetInt(Key(restaurant, levelNo), best);
    return best;
}
} // namespace level_stars
