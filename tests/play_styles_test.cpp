// The autoplay's play styles: each wins an easy level when quick, and each really plays its own
// way — the impatient player finishes the most impatient customer first, the busy player keeps
// the stations cooking ahead of the orders, the clumsy player slips at about its rate.
#include "TestSupport.h"
#include "app/Autoplay.h"
#include "app/Balance.h"
#include "app/GameApp.h"
#include "app/PlayStyle.h"
#include "customers/CustomersManager.h"
#include "kitchen/ClickOnSprite.h"
#include "kitchen/ResturantManager.h"
#include "save/PlayerPrefsManager.h"

#include <gtest/gtest.h>

#include <map>

namespace {
const EnumRestaurantNames kRestaurants[] = {EnumRestaurantNames::DONUT, EnumRestaurantNames::STEAK,
                                            EnumRestaurantNames::ICECREAM, EnumRestaurantNames::BURGER};

LevelRun MakeRun(EnumRestaurantNames r, int level, float reaction, const std::string& style) {
    LevelRun run;
    run.restaurant = r;
    run.levelIndex = level - 1;
    run.reaction = reaction;
    run.style = style;
    return run;
}

float Urgency(const Customer& c) {
    return c.m_WaitingTimeMax > 0 ? c.m_WaitingTimer / c.m_WaitingTimeMax : 0;
}

// What a watcher sees of one style playing a level for a while.
struct Watched {
    int servedMostImpatient = 0; // customers served who were the most impatient one waiting
    int servedOthers = 0;        // customers served while someone more impatient waited
    int framesWithStations = 0;  // frames of play with a free station the player could start
    int playFrames = 0;
};

Watched Watch(BalancePlayer& player, const LevelRun& run, int frames) {
    Watched w;
    std::string error;
    EXPECT_TRUE(player.Open(run, error)) << error;
    Engine& e = player.app().engine();
    Autoplay bot(run.reaction, MakePlayStyle(run.style, run.seed));
    CustomersManager* cm = CustomersManager::Instance();
    std::map<const Customer*, float> waiting; // the customers waiting in the last frame, and their urgency
    for (int frame = 0; frame < frames; ++frame) {
        e.Step(1.0f / 60);
        bot.AfterFrame(e);
        float most = -1;
        for (const auto& [c, urgency] : waiting) most = std::max(most, urgency);
        std::map<const Customer*, float> now;
        for (const Customer* c : cm->m_Customers) {
            if (!c) continue;
            if (c->Waiting()) {
                now[c] = Urgency(*c);
            } else if (auto was = waiting.find(c);
                       was != waiting.end() && c->m_CustomerState != Customer::EnumCustomerStates::ANGRY) {
                ++(was->second >= most ? w.servedMostImpatient : w.servedOthers);
            }
        }
        waiting = std::move(now);
        Restaurant* r = ResturantManager::Instance()->m_selectedRestaurant;
        bool free = false;
        for (const Cooker& c : r->m_Cookers)
            free = free || (c.m_CookerState == EnumCookerState::NONE && !c.m_IsAutoCook);
        ++w.playFrames;
        w.framesWithStations += free ? 1 : 0;
    }
    return w;
}
} // namespace

TEST(PlayStyles, EveryStyleWinsTheFirstLevelsWhenQuick) {
    BalancePlayer player(ShippedContent());
    for (const std::string& style : PlayStyleNames())
        for (EnumRestaurantNames r : kRestaurants)
            for (int level : {1, 2}) {
                SCOPED_TRACE(style + " " + EnumName(r) + " level " + std::to_string(level));
                LevelResult res;
                std::string error;
                ASSERT_TRUE(player.Play(MakeRun(r, level, 0.5f, style), res, error)) << error;
                EXPECT_TRUE(res.won) << res.lossReason;
                EXPECT_EQ(res.missed, 0);
            }
}

TEST(PlayStyles, AnUnknownStyleIsRefused) {
    EXPECT_EQ(MakePlayStyle("sloppy", 1), nullptr);
    BalancePlayer player(ShippedContent());
    LevelResult res;
    std::string error;
    EXPECT_FALSE(player.Play(MakeRun(EnumRestaurantNames::DONUT, 1, 0.5f, "sloppy"), res, error));
    EXPECT_NE(error.find("sloppy"), std::string::npos) << error;
}

TEST(PlayStyles, TheImpatientPlayerServesTheMostImpatientCustomerFirst) {
    BalancePlayer player(ShippedContent());
    Watched impatient{}, bot{};
    for (EnumRestaurantNames r : kRestaurants) {
        Watched i = Watch(player, MakeRun(r, 20, 1.0f, "impatient"), 60 * 120);
        Watched b = Watch(player, MakeRun(r, 20, 1.0f, "bot"), 60 * 120);
        impatient.servedMostImpatient += i.servedMostImpatient, impatient.servedOthers += i.servedOthers;
        bot.servedMostImpatient += b.servedMostImpatient, bot.servedOthers += b.servedOthers;
    }
    ASSERT_GT(impatient.servedMostImpatient, 20);
    EXPECT_LE(impatient.servedOthers * 20, impatient.servedMostImpatient) << "more than 1 in 20 out of turn";
    // The bot serves whatever is ready first, which is often someone else.
    EXPECT_GT(bot.servedOthers * 10, bot.servedMostImpatient)
        << bot.servedOthers << " of " << bot.servedOthers + bot.servedMostImpatient << " out of turn";
}

TEST(PlayStyles, TheBusyPlayerKeepsTheStationsCooking) {
    BalancePlayer player(ShippedContent());
    for (EnumRestaurantNames r : kRestaurants) {
        SCOPED_TRACE(EnumName(r));
        Watched busy = Watch(player, MakeRun(r, 20, 1.0f, "busy"), 60 * 90);
        Watched bot = Watch(player, MakeRun(r, 20, 1.0f, "bot"), 60 * 90);
        if (bot.framesWithStations == 0) continue; // every station cooks by itself here
        EXPECT_LT(busy.framesWithStations * 2, bot.framesWithStations)
            << "busy " << busy.framesWithStations << " frames with a free station, bot "
            << bot.framesWithStations;
    }
}

// Burnt food brings the one-time lesson of throwing food away; every style follows its pointing
// hand like any other tutorial step and plays on.
TEST(PlayStyles, EveryStyleGetsThroughTheDiscardLesson) {
    BalancePlayer player(ShippedContent());
    for (const std::string& style : PlayStyleNames()) {
        SCOPED_TRACE(style);
        std::string error;
        ASSERT_TRUE(player.Open(MakeRun(EnumRestaurantNames::STEAK, 20, 3.0f, style), error)) << error;
        Engine& e = player.app().engine();
        Autoplay bot(3.0f, MakePlayStyle(style, 1));
        ASSERT_FALSE(PlayerPrefsManager::Instance()->GetRestaurantLessonStatus("DiscardShown"));
        int tapsAfterLesson = -1;
        for (int frame = 0; frame < 60 * 240; ++frame) {
            e.Step(1.0f / 60);
            bot.AfterFrame(e);
            if (tapsAfterLesson < 0 &&
                PlayerPrefsManager::Instance()->GetRestaurantLessonStatus("DiscardShown"))
                tapsAfterLesson = bot.taps();
        }
        ASSERT_GE(tapsAfterLesson, 0) << "the lesson never ended";
        EXPECT_GT(bot.taps(), tapsAfterLesson + 5);
    }
}

TEST(PlayStyles, TheClumsyPlayerSlipsAtItsRate) {
    ClickOnSprite a, b, c;
    const std::vector<ClickOnSprite*> toppings = {&a, &b, &c};
    ClumsyStyle clumsy(7);
    const int taps = 20000;
    int slips = 0;
    for (int i = 0; i < taps; ++i) {
        ClickOnSprite* landed = clumsy.ToppingTapped(&a, toppings);
        ASSERT_TRUE(landed == &a || landed == &b || landed == &c);
        slips += landed != &a ? 1 : 0;
    }
    const double expected = taps * ClumsyStyle::kSlipsPerThousand / 1000.0;
    EXPECT_NEAR(slips, expected, expected * 0.15);
    // With nothing else to slip onto, the tap lands where it was meant.
    for (int i = 0; i < 200; ++i) EXPECT_EQ(clumsy.ToppingTapped(&a, {&a}), &a);
    // Food to throw away goes only after a wait.
    EXPECT_FALSE(clumsy.ThrowsAwayNow(3, 10.0));
    EXPECT_FALSE(clumsy.ThrowsAwayNow(3, 10.0 + ClumsyStyle::kThrowAwayDelay / 2));
    EXPECT_TRUE(clumsy.ThrowsAwayNow(3, 10.0 + ClumsyStyle::kThrowAwayDelay));
    EXPECT_FALSE(clumsy.ThrowsAwayNow(3, 20.0));
    BotStyle bot;
    EXPECT_TRUE(bot.ThrowsAwayNow(3, 10.0));
}

TEST(PlayStyles, TheClumsyPlayerSlipsWhilePlaying) {
    BalancePlayer player(ShippedContent());
    int toppings = 0, slipped = 0;
    for (EnumRestaurantNames r : kRestaurants) {
        std::string error;
        ASSERT_TRUE(player.Open(MakeRun(r, 20, 0.5f, "clumsy"), error)) << error;
        Engine& e = player.app().engine();
        Autoplay clumsy(0.5f, MakePlayStyle("clumsy", 3));
        int taps = 0;
        for (int frame = 0; frame < 60 * 240; ++frame) {
            e.Step(1.0f / 60);
            clumsy.AfterFrame(e);
            if (clumsy.taps() == taps) continue;
            taps = clumsy.taps();
            if (clumsy.lastAction().rfind("top ", 0) != 0) continue;
            ++toppings;
            slipped += clumsy.lastAction().find("slipped") != std::string::npos ? 1 : 0;
        }
    }
    ASSERT_GT(toppings, 100);
    EXPECT_GE(slipped, 1);
    EXPECT_LE(slipped * 8, toppings) << slipped << " slips in " << toppings << " topping taps";
}
