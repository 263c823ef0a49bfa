// The autoplay bot on the shipped levels, and the shipped level data that the balance report
// measures: every level can be won, new food arrives one item at a time, and every topping of a
// slot turns up about as often as the others.
#include "TestSupport.h"
#include "app/Autoplay.h"
#include "app/Balance.h"
#include "app/GameApp.h"
#include "customers/CustomersManager.h"
#include "customers/LevelsManager.h"
#include "kitchen/ResturantManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

namespace {
const EnumRestaurantNames kRestaurants[] = {EnumRestaurantNames::DONUT, EnumRestaurantNames::STEAK,
                                            EnumRestaurantNames::ICECREAM, EnumRestaurantNames::BURGER};

LevelRun MakeRun(EnumRestaurantNames r, int level, float reaction, uint64_t seed = 1) {
    LevelRun run;
    run.restaurant = r;
    run.levelIndex = level - 1;
    run.reaction = reaction;
    run.seed = seed;
    return run;
}

Restaurant& Selected() { return *ResturantManager::Instance()->m_selectedRestaurant; }
} // namespace

TEST(Autoplay, FollowsTheTutorialAndWinsTheFirstLevelOfEveryRestaurant) {
    BalancePlayer player(ShippedContent());
    for (EnumRestaurantNames r : kRestaurants) {
        LevelResult res;
        std::string error;
        ASSERT_TRUE(player.Play(MakeRun(r, 1, 1.5f), res, error)) << error;
        EXPECT_TRUE(res.won) << EnumName(r) << ": " << res.lossReason;
        EXPECT_EQ(res.served, res.needed) << EnumName(r);
        EXPECT_EQ(res.missed, 0) << EnumName(r);
    }
}

TEST(Autoplay, DecidesOncePerReactionTime) {
    BalancePlayer player(ShippedContent());
    for (float reaction : {0.5f, 2.0f}) {
        std::string error;
        ASSERT_TRUE(player.Open(MakeRun(EnumRestaurantNames::BURGER, 12, reaction), error)) << error;
        Engine& e = player.app().engine();
        Autoplay bot(reaction);
        std::vector<double> decisions; // when a tap began a new gesture
        int taps = 0;
        std::string last;
        for (int frame = 0; frame < 60 * 90; ++frame) {
            e.Step(1.0f / 60);
            bot.AfterFrame(e);
            // A double tap's second half leaves the action as it was and follows within 0.2 s.
            if (bot.taps() != taps && !(bot.lastAction() == last && last.rfind("trash", 0) == 0 &&
                                        !decisions.empty() && e.time - decisions.back() < 0.2))
                decisions.push_back(e.time);
            taps = bot.taps();
            last = bot.lastAction();
        }
        ASSERT_GT(decisions.size(), 10u) << reaction;
        for (size_t i = 1; i < decisions.size(); ++i)
            EXPECT_GE(decisions[i] - decisions[i - 1], reaction - 1e-3)
                << "reaction " << reaction << ", tap " << i;
    }
}

TEST(Autoplay, AQuickerPlayerDoesBetterOnTheLastLevels) {
    BalancePlayer player(ShippedContent());
    for (EnumRestaurantNames r : kRestaurants) {
        LevelResult quick, slow;
        std::string error;
        ASSERT_TRUE(player.Play(MakeRun(r, 30, 0.5f), quick, error)) << error;
        ASSERT_TRUE(player.Play(MakeRun(r, 30, 3.0f), slow, error)) << error;
        EXPECT_TRUE(quick.won) << EnumName(r) << ": " << quick.lossReason;
        EXPECT_FALSE(slow.won) << EnumName(r);
        EXPECT_LT(slow.served, quick.served) << EnumName(r);
    }
}

// A run records when the target was reached, which is what a time limit or the allowed misses
// must not cut short: the level-complete panel follows a little later, and a run that never got
// there has no such moment.
TEST(Balance, RecordsWhenTheTargetWasReached) {
    BalancePlayer player(ShippedContent());
    struct Case {
        EnumRestaurantNames restaurant;
        int level;
        float reaction;
        bool won;
    } cases[] = {
        {EnumRestaurantNames::DONUT, 4, 0.5f, true},   // a timed level
        {EnumRestaurantNames::DONUT, 4, 3.0f, false},  // the same, out of time
        {EnumRestaurantNames::BURGER, 5, 0.5f, true},  // a don't-miss level
        {EnumRestaurantNames::BURGER, 5, 3.0f, false}, // the same, too many missed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(EnumName(c.restaurant)) + " level " + std::to_string(c.level) + " at " +
                     std::to_string(c.reaction) + " s");
        LevelResult res;
        std::string error;
        ASSERT_TRUE(player.Play(MakeRun(c.restaurant, c.level, c.reaction), res, error)) << error;
        ASSERT_EQ(res.won, c.won) << res.lossReason;
        if (!c.won) {
            EXPECT_LT(res.reachedAt, 0);
            continue;
        }
        EXPECT_GT(res.reachedAt, 0);
        EXPECT_LE(res.reachedAt, res.playSeconds);
        EXPECT_GT(res.reachedAt, res.playSeconds - 5);
        // A timed level completes once the last customer served has turned back (2 s).
        if (res.limit > 0) {
            EXPECT_LT(res.reachedAt, res.playSeconds - 1);
        }
        EXPECT_LE(res.missedAtTarget, res.missed);
    }
}

// Nothing in a level's numbers rules out a win: enough customers come, no more stand at once
// than there are order points, orders fit the carts, and a time limit leaves room for the
// customers to arrive one gap after another.
TEST(LevelData, EveryLevelCanBeWon) {
    BalancePlayer player(ShippedContent());
    for (EnumRestaurantNames r : kRestaurants) {
        std::string error;
        ASSERT_TRUE(player.Open(MakeRun(r, 1, 1), error)) << error;
        const size_t points = CustomersManager::Instance()->m_CustomersOrderPoints.size();
        const Customer* figure = CustomersManager::Instance()->m_Customers.at(0);
        size_t slots = 0; // the cart's slots, beside its diamond badge
        for (size_t i = 0; i < figure->m_OrderCartObj->childCount(); ++i)
            slots += figure->m_OrderCartObj->child(i)->name.rfind("Slot", 0) == 0 ? 1 : 0;
        for (const Level& l : Selected().m_Levels) {
            SCOPED_TRACE(std::string(EnumName(r)) + " level " + std::to_string(l.m_LevelNo));
            EXPECT_GE(l.m_CustomersToServed, 1);
            EXPECT_GE(l.m_TotalNumberofCustomersToCome, l.m_CustomersToServed);
            EXPECT_GE(l.m_MaxNumberOfCustomersAtATime, 1);
            EXPECT_LE(static_cast<size_t>(l.m_MaxNumberOfCustomersAtATime), points);
            EXPECT_GE(l.m_MaxNumberOfItemsPerCustomer, 1);
            EXPECT_LE(static_cast<size_t>(l.m_MaxNumberOfItemsPerCustomer), slots);
            EXPECT_GT(l.m_TimeGapBetweenCustomerGeneration, 0);
            if (l.m_LevelTask == enumLevelTask::CompleteInTime) {
                // The first customer after gap - 1.5 s, the others a gap apart, a 2 s walk and the
                // 2 s turn back of the last one.
                float soonest =
                    l.m_TimeGapBetweenCustomerGeneration - 1.5f +
                    static_cast<float>(l.m_CustomersToServed - 1) * l.m_TimeGapBetweenCustomerGeneration + 4;
                EXPECT_GT(l.m_TimeToCompleteLevel, soonest);
            }
        }
    }
}

// What a level offers after its exclusions: food items, and ingredient kinds per food item.
TEST(LevelData, NewFoodArrivesOneItemAtATime) {
    BalancePlayer player(ShippedContent());
    for (EnumRestaurantNames r : kRestaurants) {
        std::set<std::string> seen;
        for (int level = 1; level <= 30; ++level) {
            std::string error;
            ASSERT_TRUE(player.Open(MakeRun(r, level, 1), error)) << error;
            std::set<std::string> offered;
            for (const FoodItem& f : Selected().m_OrdersChoice.m_FoodItems) {
                offered.insert(EnumName(f.m_Name));
                for (const Ingredient& i : f.m_Ingredients)
                    offered.insert(std::string(EnumName(f.m_Name)) + "." + EnumName(i.m_Ingredient));
            }
            auto mustHave = [](const std::string& food, const std::string& kind) {
                for (const FoodItem& f : Selected().m_OrdersChoice.m_FoodItems)
                    for (const Ingredient& i : f.m_Ingredients)
                        if (food == EnumName(f.m_Name) && kind == EnumName(i.m_Ingredient) && i.m_MustToHave)
                            return true;
                return false;
            };
            std::string added;
            int count = 0;
            for (const std::string& o : offered) {
                if (seen.count(o)) continue;
                size_t dot = o.find('.');
                // A new food item brings its must-have ingredients with it.
                if (dot != std::string::npos && !seen.count(o.substr(0, dot)) &&
                    mustHave(o.substr(0, dot), o.substr(dot + 1)))
                    continue;
                added += " " + o;
                ++count;
            }
            if (level > 1) {
                EXPECT_LE(count, 1) << EnumName(r) << " level " << level << " adds" << added;
            }
            seen.insert(offered.begin(), offered.end());
        }
    }
}

// Alternatives for one slot of a food item (same slot number) turn up in orders about equally
// often: none less than half as often as the most frequent one.
TEST(LevelData, EveryToppingOfASlotGetsAFairShare) {
    BalancePlayer player(ShippedContent());
    for (EnumRestaurantNames r : kRestaurants) {
        std::map<std::string, std::map<std::string, int>> kinds;
        for (uint64_t seed = 1; seed <= 12; ++seed) {
            LevelResult res;
            std::string error;
            ASSERT_TRUE(player.Play(MakeRun(r, 30, 0.5f, seed), res, error)) << error;
            for (const auto& [food, counts] : res.orderedKinds)
                for (const auto& [kind, n] : counts) kinds[food][kind] += n;
        }
        std::map<std::pair<std::string, int>, std::vector<std::string>> slots;
        for (const FoodItem& f : Selected().m_OrdersChoice.m_FoodItems)
            for (const Ingredient& i : f.m_Ingredients) {
                auto& alternatives = slots[{EnumName(f.m_Name), i.m_ID}];
                if (std::find(alternatives.begin(), alternatives.end(), EnumName(i.m_Ingredient)) ==
                    alternatives.end())
                    alternatives.push_back(EnumName(i.m_Ingredient));
            }
        for (const auto& [slot, alternatives] : slots) {
            if (alternatives.size() < 2) continue;
            int most = 0, least = 1 << 30;
            for (const std::string& a : alternatives) {
                most = std::max(most, kinds[slot.first][a]);
                least = std::min(least, kinds[slot.first][a]);
            }
            EXPECT_GE(least * 2, most) << EnumName(r) << " " << slot.first << " slot " << slot.second;
        }
    }
}
