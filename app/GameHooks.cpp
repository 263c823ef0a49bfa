/*
 * Gives the script runner two tap commands. Each turns a name into its enum's number, searches the
 * scene for the first active sprite that carries it and calls that sprite's OnTap. The callbacks
 * hold the app by reference, so it must outlive them, and they ask it for the engine at each call,
 * since a restart replaces the engine.
 */
#include "app/GameHooks.h"

#include "app/GameApp.h"
#include "app/Runner.h"
#include "kitchen/ClickOnSprite.h"

#include <functional>
#include <string>

namespace {
// The first tappable sprite, in scene order, that is active in the hierarchy and matches.
ClickOnSprite* FindActiveSprite(Scene& scene, const std::function<bool(const ClickOnSprite&)>& matches) {
    ClickOnSprite* found = nullptr;
    scene.ForEach([&](GameObject* o) {
        // The callback cannot end the walk, so after a match the remaining visits return at once
        // and the first match stands.
        if (found || o->markedForDestroy() || !o->activeInHierarchy()) return;
        for (const auto& c : o->components()) {
            auto* sprite = dynamic_cast<ClickOnSprite*>(c.get());
            if (sprite && !c->removed() && matches(*sprite)) {
                found = sprite;
                return;
            }
        }
    });
    return found;
}
} // namespace

void InstallGameHooks(ScriptRunner& runner, GameApp& app) {
    // tap CLICKID: a kitchen sprite by its click id (restaurant-selection sprites are not kitchen sprites).
    runner.tapClickId = [&app](const std::string& name, std::string& error) {
        int32_t value = 0;
        if (!EnumInfoFor<EnumClickIds>().Parse(name, value))
            return error = name + " is not an EnumClickIds name", false;
        // Both kinds of sprite are ClickOnSprite and carry both id fields, so the input type is
        // checked first; without it a restaurant sprite whose click id happens to equal the value
        // could be tapped.
        ClickOnSprite* sprite = FindActiveSprite(app.engine().scene(), [value](const ClickOnSprite& s) {
            return s.m_EnumInputType != enumInputTypes::MenuRestaurantSelection &&
                   static_cast<int32_t>(s.m_EnumClickID) == value;
        });
        if (!sprite) return error = "no active sprite with click id " + name, false;
        sprite->OnTap();
        return true;
    };
    // tap-restaurant NAME: the restaurant-selection sprite of that restaurant.
    runner.tapRestaurant = [&app](const std::string& name, std::string& error) {
        int32_t value = 0;
        if (!EnumInfoFor<EnumRestaurantNames>().Parse(name, value))
            return error = name + " is not an EnumRestaurantNames name", false;
        ClickOnSprite* sprite = FindActiveSprite(app.engine().scene(), [value](const ClickOnSprite& s) {
            return s.m_EnumInputType == enumInputTypes::MenuRestaurantSelection &&
                   static_cast<int32_t>(s.m_RestaurnatName) == value;
        });
        if (!sprite) return error = "no active restaurant sprite for " + name, false;
        sprite->OnTap();
        return true;
    };
}
