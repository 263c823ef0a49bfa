// How an autoplay player plays: whose orders it works for, whether it cooks ahead of orders and
// which slips it makes. The autoplay's own way is the default style; every other style is one
// class that changes one of these choices. A style only steers which tap the player makes next;
// the taps themselves always go through the sprites' tap procedure.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ClickOnSprite;

class PlayStyle {
public:
    virtual ~PlayStyle() = default;

    // The style's name on the command line and in the balance report ("bot", "impatient", ...).
    virtual const char* Name() const = 0;
    // How many waiting customers, most impatient first, the player serves, cooks and assembles
    // for (0: every one).
    virtual size_t CustomersWorkedFor() const { return 0; }
    // Whether every free station is started with raw food before any order is worked on.
    virtual bool CooksAhead() const { return false; }
    // The topping sprite that a tap meant for `intended` lands on; `toppings` are the toppings
    // in view for the same food.
    virtual ClickOnSprite* ToppingTapped(ClickOnSprite* intended,
                                         const std::vector<ClickOnSprite*>& toppings) {
        (void)toppings;
        return intended;
    }
    // Whether food the player means to throw away (burnt on a station or on an unwanted dish)
    // goes now; asked each time the player would. `holder` names the station or dish.
    virtual bool ThrowsAwayNow(int holder, double now) {
        (void)holder;
        (void)now;
        return true;
    }
};

// The autoplay's own way: serves what is ready, then works on every order, most impatient first,
// cooking only what the orders in view still lack.
class BotStyle : public PlayStyle {
public:
    const char* Name() const override { return "bot"; }
};

// Serves, cooks and assembles only for the most impatient waiting customer.
class ImpatientFirstStyle : public PlayStyle {
public:
    const char* Name() const override { return "impatient"; }
    size_t CustomersWorkedFor() const override { return 1; }
};

// Starts raw food on every free station as soon as one is free, ahead of the orders.
class BusyStationsStyle : public PlayStyle {
public:
    const char* Name() const override { return "busy"; }
    bool CooksAhead() const override { return true; }
};

// Plays like the bot but slips: a topping tap lands on another topping of the same food 5 % of
// the time, and food to throw away waits a few seconds before it goes.
class ClumsyStyle : public PlayStyle {
public:
    static constexpr int kSlipsPerThousand = 50;
    static constexpr double kThrowAwayDelay = 4.0;

    explicit ClumsyStyle(uint64_t seed) : random_(seed) {}
    const char* Name() const override { return "clumsy"; }
    ClickOnSprite* ToppingTapped(ClickOnSprite* intended,
                                 const std::vector<ClickOnSprite*>& toppings) override;
    bool ThrowsAwayNow(int holder, double now) override;

private:
    uint64_t Next();

    uint64_t random_;
    std::vector<std::pair<int, double>> firstSeen_; // holder, when the player first meant to throw away
};

// The style of that name, its random slips drawn from `seed`; nullptr for an unknown name.
std::unique_ptr<PlayStyle> MakePlayStyle(const std::string& name, uint64_t seed);
// Every style's name, the default ("bot") first.
const std::vector<std::string>& PlayStyleNames();
