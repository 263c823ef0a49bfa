/*
 * Makes the play styles by name and holds the decisions of the clumsy one. Its slips draw on a
 * generator that moves on with each draw, so the same seed and the same calls give the same slips.
 * Its throwing away depends on when a holder was first asked about.
 */
#include "app/PlayStyle.h"

#include <algorithm>

uint64_t ClumsyStyle::Next() {
    // splitmix64: the same sequence on every platform and standard library.
    uint64_t z = (random_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

ClickOnSprite* ClumsyStyle::ToppingTapped(ClickOnSprite* intended,
                                          const std::vector<ClickOnSprite*>& toppings) {
    // The remainder runs from 0 to 999, so about kSlipsPerThousand of 1000 draws slip.
    if (Next() % 1000 >= kSlipsPerThousand) return intended;
    std::vector<ClickOnSprite*> others;
    for (ClickOnSprite* s : toppings)
        if (s != intended) others.push_back(s);
    if (others.empty()) return intended;
    return others[Next() % others.size()];
}

// The first question about a holder only starts its wait. With a delay of 2, one first seen at 10
// answers true from 12 to 16 and is then forgotten; a first return after 16 restarts the wait.
bool ClumsyStyle::ThrowsAwayNow(int holder, double now) {
    auto it =
        std::find_if(firstSeen_.begin(), firstSeen_.end(), [&](const auto& s) { return s.first == holder; });
    if (it == firstSeen_.end()) {
        firstSeen_.emplace_back(holder, now);
        return false;
    }
    if (now - it->second > 3 * kThrowAwayDelay) { // gone some other way since: a new wait
        it->second = now;
        return false;
    }
    if (now - it->second < kThrowAwayDelay) return false;
    firstSeen_.erase(it);
    return true;
}

std::unique_ptr<PlayStyle> MakePlayStyle(const std::string& name, uint64_t seed) {
    if (name == "bot") return std::make_unique<BotStyle>();
    if (name == "impatient") return std::make_unique<ImpatientFirstStyle>();
    if (name == "busy") return std::make_unique<BusyStationsStyle>();
    if (name == "clumsy") return std::make_unique<ClumsyStyle>(seed);
    // An unknown name yields null, which the caller must test for.
    return nullptr;
}

const std::vector<std::string>& PlayStyleNames() {
    static const std::vector<std::string> names = {"bot", "impatient", "busy", "clumsy"};
    return names;
}
