// A player that plays the kitchen by itself. It reads what a player sees — the orders in the
// carts, the stations, the dishes, the drink machines, the tutorial's pointing hand — and acts
// only through the taps a player makes: the tap procedure of a kitchen sprite (the same path as
// the runner's `tap`) and the close button of the level-target dialog. It never writes game
// state. One decision, and at most one tap, per reaction time; a double tap that throws food
// away counts as one gesture.
#pragma once

#include "app/PlayStyle.h"
#include "kitchen/KitchenEnums.h"
#include "platform/Handle.h"

#include <functional>
#include <memory>
#include <string>

class Engine;
class ClickOnSprite;

class Autoplay {
public:
    explicit Autoplay(float reactionSeconds) : Autoplay(reactionSeconds, std::make_unique<BotStyle>()) {}
    // A player of another style (see app/PlayStyle.h).
    Autoplay(float reactionSeconds, std::unique_ptr<PlayStyle> style)
        : reaction_(reactionSeconds), style_(std::move(style)) {}

    // Called after every frame: when the reaction time has passed, looks and taps.
    void AfterFrame(Engine& engine);

    float reaction() const { return reaction_; }
    const PlayStyle& style() const { return *style_; }
    // Taps made so far (a double tap counts twice).
    int taps() const { return taps_; }
    // What the last decision did, for watching the bot (e.g. "raw DONUT", "serve DonutDish1").
    const std::string& lastAction() const { return lastAction_; }
    // How a tap is made; without it the sprite's tap procedure runs at once. (A player with keys or
    // a pad moves the focus onto the sprite and activates it.)
    std::function<void(ClickOnSprite& sprite)> tapper;

private:
    bool Decide(Engine& engine);
    void Tap(ClickOnSprite* sprite, const std::string& what);
    void TapNow(ClickOnSprite& sprite);

    float reaction_;
    std::unique_ptr<PlayStyle> style_;
    double nextDecision_ = -1;
    SceneHandle<ClickOnSprite> secondTap_; // the second half of a double tap, due at secondTapAt_
    double secondTapAt_ = 0;
    int taps_ = 0;
    std::string lastAction_;
};
